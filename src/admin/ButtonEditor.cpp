#include "admin/ButtonEditor.h"

#include "config/ButtonList.h"
#include "config/ItemFile.h"
#include "platform/Platform.h"
#include "ui/ButtonPictures.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace wh {

bool IsSpecialPath(const QString& text) {
    static const QStringList paths{QStringLiteral("&admin"),    QStringLiteral("&restart"),
                                   QStringLiteral("&shutdown"), QStringLiteral("&msdos"),
                                   QStringLiteral("&logout"),   QStringLiteral("&explore")};
    return paths.contains(text.toLower());
}

QString UnstorableTextMessage(const QString& text, const QString& what) {
    if (!IsStorableItemText(text))
        return what + QStringLiteral(" cannot hold a double quote (\") or a line break.");
    if (!ToCp1252Strict(text))
        return what +
               QStringLiteral(" can only hold characters of the Western (Windows-1252) character set.");
    return {};
}

namespace {
QLabel* Caption(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(TwipsToPixels(left), TwipsToPixels(top));
    l->adjustSize();
    return l;
}

QLineEdit* Box(QWidget* parent, const char* name, const char* tooltip, QRect geometry, QLabel* buddy) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tooltip));
    box->setGeometry(geometry);
    if (buddy)
        buddy->setBuddy(box);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tooltip,
                    QRect geometry) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tooltip));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

// A size box's number in pixels, when it holds one the sample can take.
std::optional<int> SizeInPixels(const QString& text) {
    bool ok = false;
    const qlonglong twips = text.toLongLong(&ok);
    if (!ok || twips < 0)
        return std::nullopt;
    return TwipsToPixels(static_cast<double>(std::min<qlonglong>(twips, 16777215LL)));
}
} // namespace

ButtonEditor::ButtonEditor(AppContext& ctx, QWidget* owner)
    : QDialog(owner), m_ctx(ctx), m_index(ctx.EditedButtonIndex) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(8652), TwipsToPixels(4488));
    setFont(SansSerifFont(8));

    m_name = Box(this, "txtButtonName", "Enter a title for this button", TwipsRect(1200, 0, 2292, 288),
                 Caption(this, "Label1", QStringLiteral("Button &Name:"), 0, 0));
    auto* note =
        new QLabel(QStringLiteral("Note: If you add \"&\" before a button name, like &Tester, the letter "
                                  "after it will become an Alt- shortcut."),
                   this);
    note->setObjectName(QStringLiteral("Label6"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setGeometry(TwipsRect(3600, 0, 4332, 552));

    m_path = Box(this, "txtButtonPath", "Path of the button (locked)", TwipsRect(1200, 600, 2292, 288),
                 Caption(this, "Label2", QStringLiteral("Button &Path:"), 0, 600));
    m_path->setReadOnly(true);
    QPushButton* browse = Button(this, "cmdBrowsePath", "&Browse...", "Browse for a program to run",
                                 TwipsRect(3600, 600, 1692, 792));
    browse->setIcon(AdminPicture(Picture::Browse));
    QPushButton* special = Button(this, "cmdSpecial", "&Special Path", "Enter a special path (see below)",
                                  TwipsRect(5400, 600, 1692, 792));
    special->setIcon(AdminPicture(Picture::Special));

    auto* frame1 = new QGroupBox(QStringLiteral("Sample Button - Drag and drop to move"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(TwipsRect(0, 1440, 4692, 2052));
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_height = Box(frame1, "txtButtonHeight", "Enter button height", TwipsRect(1200, 240, 612, 288),
                   Caption(frame1, "Label4", QStringLiteral("Button &Height:"), 120, 240));
    m_width = Box(frame1, "txtButtonWidth", "Enter button width", TwipsRect(1200, 600, 612, 288),
                  Caption(frame1, "Label5", QStringLiteral("Button &Width:"), 120, 600));
    // Digits only: any other character typed or pasted is dropped.
    m_height->setValidator(digits);
    m_width->setValidator(digits);
    m_sample = Button(frame1, "Command1", "Tester", "Example button - drag and drop to move",
                      TwipsRect(1920, 240, 2532, 852));
    m_sample->setShortcut(QKeySequence()); // a preview: its access key must not compete with the editor's
    m_sample->installEventFilter(this);

    auto* frame2 = new QGroupBox(QStringLiteral("Special Paths"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(TwipsRect(4800, 1440, 3852, 2052));
    auto* list = new QLabel(QStringLiteral("&admin - Enters admin mode (same as \"Unlock\")\n"
                                           "&restart - Restarts the computer\n"
                                           "&shutdown - Shuts down the computer\n"
                                           "&msdos - Enters MS-DOS mode\n"
                                           "&logout - Logs user out\n"
                                           "&explore - Enters Floppy Explorer"),
                            frame2);
    list->setObjectName(QStringLiteral("Label3"));
    list->setTextFormat(Qt::PlainText);
    list->setGeometry(TwipsRect(120, 240, 3612, 1692));
    list->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QPushButton* ok =
        Button(this, "OKButton", "&OK", "Accept changes and close", TwipsRect(1440, 3600, 1332, 852));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QPushButton* cancel =
        Button(this, "CancelButton", "&Cancel", "Reject changes and close", TwipsRect(2880, 3600, 1332, 852));
    QPushButton* del = Button(this, "cmdDelete", "&Delete", "Delete this button and close",
                              TwipsRect(4320, 3600, 1332, 852));
    del->setIcon(AdminPicture(Picture::Delete));
    QPushButton* exitLayout =
        Button(this, "cmdExit", "&Exit Layout", "Exit layout mode", TwipsRect(5760, 3600, 1332, 852));

    connect(m_name, &QLineEdit::textChanged, this, &ButtonEditor::txtButtonName_Change);
    connect(m_width, &QLineEdit::textChanged, this, &ButtonEditor::txtButtonSize_Change);
    connect(m_height, &QLineEdit::textChanged, this, &ButtonEditor::txtButtonSize_Change);
    connect(special, &QPushButton::clicked, this, &ButtonEditor::cmdSpecial_Click);
    connect(browse, &QPushButton::clicked, this, &ButtonEditor::cmdBrowsePath_Click);
    connect(ok, &QPushButton::clicked, this, &ButtonEditor::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
    connect(del, &QPushButton::clicked, this, &ButtonEditor::cmdDelete_Click);
    connect(exitLayout, &QPushButton::clicked, this, &ButtonEditor::cmdExit_Click);
    KeepFocusAfterDialogs(this);

    // Load: the sample takes the button font, then the record fills the boxes (the change handlers pass
    // the caption and the size on to the sample).
    m_sample->setFont(ButtonFontOf(m_ctx.ButtonFont));
    setWindowTitle(QStringLiteral("Button Info - "));
    if (m_index >= 1 && m_index < static_cast<int>(m_ctx.ButtonTable.size())) {
        const ButtonRecord& b = m_ctx.ButtonTable[m_index];
        setWindowTitle(QStringLiteral("Button Info - ") + b.Caption);
        m_name->setText(b.Caption);
        m_width->setText(QString::number(b.Width));
        m_height->setText(QString::number(b.Height));
        m_path->setText(b.Path);
    }

    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void ButtonEditor::txtButtonName_Change() {
    m_sample->setText(m_name->text());
    m_sample->setShortcut(QKeySequence());
    setWindowTitle(QStringLiteral("Button Info - ") + m_name->text());
}

void ButtonEditor::txtButtonSize_Change() {
    // An empty box leaves the sample as it was.
    if (const auto w = SizeInPixels(m_width->text()))
        m_sample->resize(*w, m_sample->height());
    if (const auto h = SizeInPixels(m_height->text()))
        m_sample->resize(m_sample->width(), *h);
}

bool ButtonEditor::eventFilter(QObject* watched, QEvent* event) {
    // Dragging the sample: its top-left corner follows the pointer. The place is a preview only.
    if (watched == m_sample && event->type() == QEvent::MouseMove) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        if (me->buttons() == Qt::LeftButton && (p.x() != 0 || p.y() != 0))
            m_sample->move(m_sample->pos() + p);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ButtonEditor::cmdSpecial_Click() {
    const auto answer =
        MessageBox::inputBox(this, QStringLiteral("Enter special path:"), QStringLiteral("Special Path"));
    if (!answer || answer->isEmpty())
        return;
    if (IsSpecialPath(*answer)) {
        m_path->setText(*answer);
        return;
    }
    MessageBox::show(this, QStringLiteral("Invalid special path.\nSee settings screen for details."),
                     QStringLiteral("Error"), MessageBox::Icon::Critical);
}

void ButtonEditor::cmdBrowsePath_Click() {
    const auto [folder, file] = SplitPath(m_path->text());
    const QString chosen =
        ShowOpenDialog(this, file, folder,
                       {{QStringLiteral("Executable Programs (*.exe)"), QStringLiteral("*.exe")},
                        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}},
                       1, QStringLiteral(".exe"), QStringLiteral("Select a program to run"), 0);
    if (chosen.isEmpty())
        return;
    if (const QString problem = UnstorableTextMessage(chosen, QStringLiteral("A button path"));
        !problem.isEmpty()) {
        MessageBox::show(this, problem, QStringLiteral("Error"), MessageBox::Icon::Critical);
        return;
    }
    m_path->setText(chosen);
}

void ButtonEditor::OKButton_Click() {
    if (const QString problem = UnstorableTextMessage(m_name->text(), QStringLiteral("A button name"));
        !problem.isEmpty()) {
        MessageBox::show(this, problem, QStringLiteral("Error"), MessageBox::Icon::Critical);
        m_name->selectAll();
        m_name->setFocus();
        return;
    }
    if (m_index >= 1 && m_index <= m_ctx.ButtonCount &&
        m_index < static_cast<int>(m_ctx.ButtonTable.size())) {
        ButtonRecord& b = m_ctx.ButtonTable[m_index];
        b.Caption = m_name->text();
        // An empty box, or a number that does not fit, leaves its field as it was.
        if (!m_width->text().isEmpty())
            if (const auto w = ToInteger(m_width->text()))
                b.Width = *w;
        if (!m_height->text().isEmpty())
            if (const auto h = ToInteger(m_height->text()))
                b.Height = *h;
        b.Path = m_path->text();
    }
    done(Applied);
}

void ButtonEditor::cmdDelete_Click() {
    if (MessageBox::show(this, QStringLiteral("Are you sure you want to delete this button?"),
                         QStringLiteral("Confirmation"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo) != MessageBox::Answer::Yes)
        return;
    if (m_index < 1 || m_index > m_ctx.ButtonCount || m_index >= static_cast<int>(m_ctx.ButtonTable.size()))
        return;
    // The records after it move down by one.
    m_ctx.ButtonTable.erase(m_ctx.ButtonTable.begin() + m_index);
    m_ctx.ButtonCount = static_cast<qint16>(m_ctx.ButtonCount - 1);
    MessageBox::show(this, QStringLiteral("Button deleted."), QStringLiteral("Alert"),
                     MessageBox::Icon::Warning);
    SaveButtonList(m_ctx);
    if (m_ctx.platform)
        m_ctx.platform->unlockShell();
    done(Deleted);
}

void ButtonEditor::cmdExit_Click() {
    SaveButtonList(m_ctx);
    m_ctx.LayoutMode = false;
    done(LayoutEnded);
}

} // namespace wh
