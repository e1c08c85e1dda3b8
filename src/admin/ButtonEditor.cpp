/*
 * Builds the dialog that edits one on-screen button's record: its caption, program path, width and
 * height, with a sample button that shows the caption, font and size as they are typed and can be
 * dragged. The record at index minus one is read into the boxes when the dialog opens and written
 * back into the shared list only when OK is pressed; Delete and Exit Layout also save the list to
 * file. A caption or browsed path that the list file cannot hold is refused with a message. exec()
 * returns one of the Outcome values so the owner knows how to bring its buttons up to date.
 */
#include "admin/ButtonEditor.h"

#include "config/ButtonModel.h"
#include "config/ItemFile.h"
#include "config/SpecialPaths.h"
#include "ui/ButtonPictures.h"
#include "ui/CaptionFit.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/PlainText.h"
#include "ui/SaveFailure.h"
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

QString unstorableTextMessage(const QString& text, const QString& what) {
    // The double-quote and line-break rule is checked first, so text that breaks both rules
    // reports that one. An empty result is the caller's sign that the text may be stored.
    if (!isStorableItemText(text))
        return what + QStringLiteral(" cannot hold a double quote (\") or a line break.");
    if (!toCp1252Strict(text))
        return what +
               QStringLiteral(" can only hold characters of the Western (Windows-1252) character set.");
    return {};
}

namespace {
// Places a label at a position given in twips and sizes it to its text; its '&' letter becomes the
// shortcut that Box hands on to the box.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(twipsToPixels(left), twipsToPixels(top));
    l->adjustSize();
    return l;
}

QLineEdit* Box(QWidget* parent, const char* name, const char* tooltip, QRect geometry, QLabel* buddy) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tooltip));
    box->setGeometry(geometry);
    // A null buddy leaves the box without a label shortcut.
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
    // Auto-default is off so a focused button does not take Enter; Enter goes to the dialog's
    // default button, which the constructor makes OK.
    b->setAutoDefault(false);
    return b;
}

// A size box's number in pixels, when it holds one the sample can take.
std::optional<int> sizeInPixels(const QString& text) {
    bool ok = false;
    const qlonglong twips = text.toLongLong(&ok);
    // A blank box, a negative number or one too large for qlonglong gives no size, so the sample
    // keeps its last size.
    if (!ok || twips < 0)
        return std::nullopt;
    // Anything above 16777215 twips is treated as 16777215 before conversion, so a long but
    // parseable number still yields a bounded pixel size.
    return twipsToPixels(static_cast<double>(std::min<qlonglong>(twips, 16777215LL)));
}
} // namespace

// index counts from 1. An index with no record leaves every box empty and the title bare, and OK
// then changes nothing.
ButtonEditor::ButtonEditor(const Services& ctx, int index, QWidget* owner)
    : QDialog(owner), m_services(ctx), m_index(index) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(8652), twipsToPixels(4488));
    setFont(sansSerifFont(8));

    // Each caption label is made first and passed to Box as its buddy, so Alt+N, Alt+P, Alt+H and
    // Alt+W put focus in the matching box.
    m_name = Box(this, "txtButtonName", "Enter a title for this button", twipsRect(1200, 0, 2292, 288),
                 Caption(this, "Label1", QStringLiteral("Button &Name:"), 0, 0));
    auto* note =
        plainLabel(QStringLiteral("Note: If you add \"&\" before a button name, like &Tester, the letter "
                                  "after it will become an Alt- shortcut."),
                   this);
    note->setObjectName(QStringLiteral("Label6"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setGeometry(twipsRect(3600, 0, 4332, 552));

    m_path = Box(this, "txtButtonPath", "Path of the button (locked)", twipsRect(1200, 600, 2292, 288),
                 Caption(this, "Label2", QStringLiteral("Button &Path:"), 0, 600));
    // The path changes only through Browse or Special Path, and each of them checks the text
    // before setting it.
    m_path->setReadOnly(true);
    QPushButton* browse = Button(this, "cmdBrowsePath", "&Browse...", "Browse for a program to run",
                                 twipsRect(3600, 600, 1692, 792));
    browse->setIcon(buttonPicture(Picture::Browse));
    QPushButton* special = Button(this, "cmdSpecial", "&Special Path", "Enter a special path (see below)",
                                  twipsRect(5400, 600, 1692, 792));
    special->setIcon(buttonPicture(Picture::Special));

    auto* frame1 = new QGroupBox(QStringLiteral("Sample Button - Drag and drop to move"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twipsRect(0, 1440, 4692, 2052));
    // One validator, owned by the dialog, serves both size boxes.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_height = Box(frame1, "txtButtonHeight", "Enter button height", twipsRect(1200, 240, 612, 288),
                   Caption(frame1, "Label4", QStringLiteral("Button &Height:"), 120, 240));
    m_width = Box(frame1, "txtButtonWidth", "Enter button width", twipsRect(1200, 600, 612, 288),
                  Caption(frame1, "Label5", QStringLiteral("Button &Width:"), 120, 600));
    // Digits only: any other character typed or pasted is dropped.
    m_height->setValidator(digits);
    m_width->setValidator(digits);
    m_sample = Button(frame1, "Command1", "Tester", "Example button - drag and drop to move",
                      twipsRect(1920, 240, 2532, 852));
    m_sample->setShortcut(QKeySequence()); // a preview: its access key must not compete with the editor's
    m_sample->installEventFilter(this);
    // The sample takes the size typed for it and goes where it is dragged.
    m_sample->setProperty(kFreeGeometryProperty, true);

    auto* frame2 = new QGroupBox(QStringLiteral("Special Paths"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twipsRect(4800, 1440, 3852, 2052));
    auto* list = plainLabel(QStringLiteral("&admin - Enters admin mode (same as \"Unlock\")\n"
                                           "&restart - Restarts the computer\n"
                                           "&shutdown - Shuts down the computer\n"
                                           "&msdos - Enters MS-DOS mode\n"
                                           "&logout - Logs user out\n"
                                           "&explore - Enters Floppy Explorer"),
                            frame2);
    list->setObjectName(QStringLiteral("Label3"));
    list->setTextFormat(Qt::PlainText);
    list->setGeometry(twipsRect(120, 240, 3612, 1692));
    list->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QPushButton* ok =
        Button(this, "OKButton", "&OK", "Accept changes and close", twipsRect(1440, 3600, 1332, 852));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QPushButton* cancel =
        Button(this, "CancelButton", "&Cancel", "Reject changes and close", twipsRect(2880, 3600, 1332, 852));
    QPushButton* del = Button(this, "cmdDelete", "&Delete", "Delete this button and close",
                              twipsRect(4320, 3600, 1332, 852));
    del->setIcon(buttonPicture(Picture::Delete));
    QPushButton* exitLayout =
        Button(this, "cmdExit", "&Exit Layout", "Exit layout mode", twipsRect(5760, 3600, 1332, 852));

    // textChanged also fires on setText, so loading the record below runs these handlers and the
    // sample takes the loaded caption and size.
    connect(m_name, &QLineEdit::textChanged, this, &ButtonEditor::onButtonNameChanged);
    connect(m_width, &QLineEdit::textChanged, this, &ButtonEditor::onButtonSizeChanged);
    connect(m_height, &QLineEdit::textChanged, this, &ButtonEditor::onButtonSizeChanged);
    connect(special, &QPushButton::clicked, this, &ButtonEditor::onSpecialClicked);
    connect(browse, &QPushButton::clicked, this, &ButtonEditor::onBrowsePathClicked);
    connect(ok, &QPushButton::clicked, this, &ButtonEditor::onOkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
    connect(del, &QPushButton::clicked, this, &ButtonEditor::onDeleteClicked);
    connect(exitLayout, &QPushButton::clicked, this, &ButtonEditor::onExitClicked);
    keepFocusAfterDialogs(this);

    // Load: the sample takes the button font, then the record fills the boxes (the change handlers pass
    // the caption and the size on to the sample).
    m_sample->setFont(buttonFontOf(m_services.settings->buttonFont()));
    setWindowTitle(QStringLiteral("Button Info - "));
    // The window title is set bare first so it is set even when there is no record to load.
    if (m_index >= 1 && m_services.buttons->contains(m_index - 1)) {
        const ButtonRecord& b = m_services.buttons->at(m_index - 1);
        setWindowTitle(QStringLiteral("Button Info - ") + b.Caption);
        m_name->setText(b.Caption);
        m_width->setText(QString::number(b.Width));
        m_height->setText(QString::number(b.Height));
        m_path->setText(b.Path);
    }

    fitCaptions(this);
    // Centres the dialog on the primary screen's usable area; with no primary screen it stays
    // where it is.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void ButtonEditor::onButtonNameChanged() {
    m_sample->setText(m_name->text());
    // setText makes an '&' a shortcut again, so the shortcut is cleared after every caption
    // change. The title shows the name as typed, '&' included.
    m_sample->setShortcut(QKeySequence());
    setWindowTitle(QStringLiteral("Button Info - ") + m_name->text());
}

void ButtonEditor::onButtonSizeChanged() {
    // An empty box leaves the sample as it was.
    if (const auto w = sizeInPixels(m_width->text()))
        m_sample->resize(*w, m_sample->height());
    // Width and height are applied separately, so a valid width still takes effect while the
    // height box is blank.
    if (const auto h = sizeInPixels(m_height->text()))
        m_sample->resize(m_sample->width(), *h);
}

bool ButtonEditor::eventFilter(QObject* watched, QEvent* event) {
    // Dragging the sample: its top-left corner follows the pointer. The place is a preview only.
    if (watched == m_sample && event->type() == QEvent::MouseMove) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The position is relative to the sample, so it is the pointer's offset from the sample's
        // top-left corner, and adding it puts the corner under the pointer; e.g. a sample at (100,
        // 50) with the pointer 10 right and 4 down moves to (110, 54).
        const QPoint p = me->position().toPoint();
        // Only the left button held alone drags; a zero offset means the corner is already under
        // the pointer.
        if (me->buttons() == Qt::LeftButton && (p.x() != 0 || p.y() != 0))
            m_sample->move(m_sample->pos() + p);
        // Every mouse move over the sample is consumed, dragging or not, so the sample itself
        // never sees one.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ButtonEditor::onSpecialClicked() {
    const auto answer =
        MessageBox::inputBox(this, QStringLiteral("Enter special path:"), QStringLiteral("Special Path"));
    // A cancelled box and an empty answer both leave the path as it was.
    if (!answer || answer->isEmpty())
        return;
    // Only a name accepted by isSpecialPath replaces the path; anything else shows the error and
    // keeps the old path.
    if (isSpecialPath(*answer)) {
        m_path->setText(*answer);
        return;
    }
    MessageBox::show(this, QStringLiteral("Invalid special path.\nSee settings screen for details."),
                     QStringLiteral("Error"), MessageBox::Icon::Critical);
}

void ButtonEditor::onBrowsePathClicked() {
    // The file dialog opens in the current path's folder with its file name filled in.
    const auto [folder, file] = splitPath(m_path->text());
    const QString chosen =
        showOpenDialog(this, file, folder,
                       {{QStringLiteral("Programs"), QStringLiteral("*"), true},
                        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}},
                       1, QStringLiteral(".exe"), QStringLiteral("Select a program to run"), 0);
    // An empty result leaves the path unchanged.
    if (chosen.isEmpty())
        return;
    // A chosen path the list file cannot hold is reported and never reaches the box.
    if (const QString problem = unstorableTextMessage(chosen, QStringLiteral("A button path"));
        !problem.isEmpty()) {
        MessageBox::show(this, problem, QStringLiteral("Error"), MessageBox::Icon::Critical);
        return;
    }
    m_path->setText(chosen);
}

void ButtonEditor::onOkClicked() {
    // The name is checked before anything is copied, so a bad name keeps the dialog open with the
    // name selected for retyping.
    if (const QString problem = unstorableTextMessage(m_name->text(), QStringLiteral("A button name"));
        !problem.isEmpty()) {
        MessageBox::show(this, problem, QStringLiteral("Error"), MessageBox::Icon::Critical);
        m_name->selectAll();
        m_name->setFocus();
        return;
    }
    // The record is copied, changed and put back with one replace. This writes only the list in
    // memory, not the file, and with no record at that index the dialog still closes as Applied.
    if (m_index >= 1 && m_services.buttons->contains(m_index - 1)) {
        ButtonRecord b = m_services.buttons->at(m_index - 1);
        b.Caption = m_name->text();
        // An empty box, or a number that does not fit, leaves its field as it was.
        if (!m_width->text().isEmpty())
            if (const auto w = toInteger(m_width->text()))
                b.Width = *w;
        if (!m_height->text().isEmpty())
            if (const auto h = toInteger(m_height->text()))
                b.Height = *h;
        b.Path = m_path->text();
        m_services.buttons->replace(m_index - 1, b);
    }
    done(Applied);
}

void ButtonEditor::onDeleteClicked() {
    // The question comes before the index check, so an index with no record still asks and then
    // leaves the dialog open.
    if (MessageBox::show(this, QStringLiteral("Are you sure you want to delete this button?"),
                         QStringLiteral("Confirmation"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo) != MessageBox::Answer::Yes)
        return;
    if (m_index < 1 || !m_services.buttons->contains(m_index - 1))
        return;
    // The records after it move down by one; a list that cannot be written keeps the button.
    const std::vector<ButtonRecord> before = m_services.buttons->records();
    m_services.buttons->remove(m_index - 1);
    // On a failed save the snapshot is put back whole, so the list in memory holds the button
    // again and the dialog stays open.
    if (!saveButtonList(m_services, this)) {
        m_services.buttons->setRecords(before);
        return;
    }
    MessageBox::show(this, QStringLiteral("Button deleted."), QStringLiteral("Alert"),
                     MessageBox::Icon::Warning);
    // Deleted tells the owner that the buttons after this one have moved down by one.
    done(Deleted);
}

void ButtonEditor::onExitClicked() {
    // Layout editing ends with LayoutEnded whatever saveButtonList returns.
    saveButtonList(m_services, this);
    done(LayoutEnded);
}

} // namespace wh
