#include "config/ButtonModel.h"

#include "config/ItemFile.h"
#include "config/LogCategories.h"
#include "config/SettingsStore.h"

#include <algorithm>

namespace wh {

namespace {
// Keeps a position inside the screen: below 0 becomes 0, past the far edge moves back so the button ends
// at the edge. A button larger than the screen ends with a negative position.
void correct(qint16& pos, qint16 size, int screen) {
    if (pos < 0) {
        pos = 0;
    } else if (static_cast<int>(pos) + size > screen) {
        const qint64 v = roundHalfEven(static_cast<double>(screen) - size);
        pos = static_cast<qint16>(std::clamp<qint64>(v, -32768, 32767));
    }
}
// Reads the six items of one entry into b. An item that cannot be read keeps its cleared value. False
// when the file ended before the entry began.
bool readButtonRecord(ItemReader& r, ButtonRecord& b) {
    const auto caption = r.readText();
    if (!caption)
        return false;
    b.Caption = *caption;
    if (auto v = r.readInteger())
        b.Left = *v;
    if (auto v = r.readInteger())
        b.Top = *v;
    if (auto v = r.readInteger())
        b.Width = *v;
    if (auto v = r.readInteger())
        b.Height = *v;
    if (auto t = r.readText())
        b.Path = *t;
    return true;
}
} // namespace

QByteArray buttonListFileBytes(const std::vector<ButtonRecord>& buttons) {
    ItemWriter w;
    w.number(static_cast<qint64>(buttons.size()));
    for (const ButtonRecord& b : buttons)
        w.quoted(b.Caption).number(b.Left).number(b.Top).number(b.Width).number(b.Height).quoted(b.Path);
    return w.data();
}

std::vector<ButtonRecord> readButtonEntries(const QString& fileName) {
    std::vector<ButtonRecord> out;
    auto r = ItemReader::open(fileName);
    if (!r)
        return out;
    const auto count = r->readInteger();
    for (int i = 0; count && i < *count; ++i) {
        ButtonRecord b;
        if (!readButtonRecord(*r, b))
            break; // the file ends before its count: the entries present are all there is
        out.push_back(b);
    }
    return out;
}

std::optional<int> readButtonFileCount(const QString& fileName) {
    auto r = ItemReader::open(fileName);
    if (!r)
        return std::nullopt;
    const auto count = r->readInteger();
    if (!count)
        return std::nullopt;
    return std::max<int>(*count, 0);
}

ButtonModel::ButtonModel(QString fileName, QObject* parent)
    : QObject(parent), m_fileName(std::move(fileName)) {}

void ButtonModel::load(int screenWidthTwips, int screenHeightTwips) {
    auto r = ItemReader::open(m_fileName);
    if (!r)
        return;
    const auto count = r->readInteger();
    if (!count)
        return;
    // Every entry up to the count is read; an entry the file lacks reads as cleared values.
    std::vector<ButtonRecord> records(static_cast<size_t>(std::max<qint16>(*count, 0)));
    for (ButtonRecord& b : records) {
        readButtonRecord(*r, b);
        correct(b.Left, b.Width, screenWidthTwips);
        correct(b.Top, b.Height, screenHeightTwips);
    }
    setRecords(std::move(records));
}

bool ButtonModel::save() const {
    QString reason;
    const bool ok = writeFileAtomically(m_fileName, buttonListFileBytes(m_records), &reason);
    if (!ok)
        qCWarning(lcConfig).noquote() << "cannot write the button list" << m_fileName << "-" << reason;
    return ok;
}

void ButtonModel::append(const ButtonRecord& record) {
    m_records.push_back(record);
    emit changed();
}

void ButtonModel::replace(int index, const ButtonRecord& record) {
    if (!contains(index))
        return;
    m_records[static_cast<size_t>(index)] = record;
    emit changed();
}

void ButtonModel::remove(int index) {
    if (!contains(index))
        return;
    m_records.erase(m_records.begin() + index);
    emit changed();
}

void ButtonModel::setRecords(std::vector<ButtonRecord> records) {
    m_records = std::move(records);
    emit changed();
}

} // namespace wh
