#include "config/ButtonList.h"

#include "config/ItemFile.h"
#include "config/SettingsStore.h"

namespace wh {

namespace {
QString ButtonFile(const AppContext& ctx) {
    return ctx.dataFile(QStringLiteral("butticon.lst"));
}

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

void saveButtonList(const AppContext& ctx) {
    // Only entries the table holds can be written; the count follows what is written so the file stays whole.
    const size_t held = std::min<size_t>(std::max<qint16>(ctx.ButtonCount, 0), ctx.ButtonTable.size() - 1);
    const std::vector<ButtonRecord> buttons(ctx.ButtonTable.begin() + 1, ctx.ButtonTable.begin() + 1 + held);
    writeFileAtomically(ButtonFile(ctx), buttonListFileBytes(buttons));
}

void readButtonList(AppContext& ctx, int screenWidthTwips, int screenHeightTwips) {
    auto r = ItemReader::open(ButtonFile(ctx));
    if (!r)
        return;
    const auto count = r->readInteger();
    if (!count)
        return;
    ctx.ButtonCount = std::max<qint16>(*count, 0);
    if (ctx.ButtonCount == 0)
        return;
    ctx.ButtonTable.assign(ctx.ButtonCount + 1, ButtonRecord{});
    for (int i = 1; i <= ctx.ButtonCount; ++i) {
        ButtonRecord& b = ctx.ButtonTable[i];
        readButtonRecord(*r, b);
        correct(b.Left, b.Width, screenWidthTwips);
        correct(b.Top, b.Height, screenHeightTwips);
    }
}

void readButtonCount(AppContext& ctx) {
    auto r = ItemReader::open(ButtonFile(ctx));
    if (!r)
        return;
    if (const auto count = r->readInteger())
        ctx.ButtonCount = std::max<qint16>(*count, 0);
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

} // namespace wh
