#include "config/ButtonList.h"

#include "config/ItemFile.h"
#include "config/Settings.h"

namespace wh {

namespace {
QString ButtonFile(const AppContext& ctx) { return ctx.dataFile(QStringLiteral("butticon.lst")); }

// Keeps a position inside the screen: below 0 becomes 0, past the far edge moves back so the button ends
// at the edge. A button larger than the screen ends with a negative position.
void Correct(qint16& pos, qint16 size, int screen)
{
    if (pos < 0) {
        pos = 0;
    } else if (static_cast<int>(pos) + size > screen) {
        const qint64 v = RoundHalfEven(static_cast<double>(screen) - size);
        pos = static_cast<qint16>(std::clamp<qint64>(v, -32768, 32767));
    }
}
} // namespace

void SaveButtonList(const AppContext& ctx)
{
    ItemWriter w;
    const qint16 count = std::max<qint16>(ctx.ButtonCount, 0);
    // Only entries the table holds can be written; the count follows what is written so the file stays whole.
    const qint16 held = static_cast<qint16>(std::min<size_t>(count, ctx.ButtonTable.size() - 1));
    w.number(held);
    for (int i = 1; i <= held; ++i) {
        const ButtonRecord& b = ctx.ButtonTable[i];
        w.quoted(b.Caption).number(b.Left).number(b.Top).number(b.Width).number(b.Height).quoted(b.Path);
    }
    WriteFileAtomically(ButtonFile(ctx), w.data());
}

void ReadButtonList(AppContext& ctx, int screenWidthTwips, int screenHeightTwips)
{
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
        if (auto t = r->readText())
            b.Caption = *t;
        if (auto v = r->readInteger())
            b.Left = *v;
        if (auto v = r->readInteger())
            b.Top = *v;
        if (auto v = r->readInteger())
            b.Width = *v;
        if (auto v = r->readInteger())
            b.Height = *v;
        if (auto t = r->readText())
            b.Path = *t;
        Correct(b.Left, b.Width, screenWidthTwips);
        Correct(b.Top, b.Height, screenHeightTwips);
    }
}

void ReadButtonCount(AppContext& ctx)
{
    auto r = ItemReader::open(ButtonFile(ctx));
    if (!r)
        return;
    if (const auto count = r->readInteger())
        ctx.ButtonCount = std::max<qint16>(*count, 0);
}

} // namespace wh
