// Rich-text markup and the content's own markup: any text parses, and what comes out holds
// together (runs tile the shown text in order, links lie inside it, sizes can be laid out).
#include <cmath>
#include <cstdint>
#include <string>

#include "Expect.h"
#include "host/ui/RichText.h"
#include "shell/Utility.h"

namespace {

bool Usable(float v) { return std::isfinite(v) && v >= 0; }

void CheckParsed(const host::RichText& r) {
    size_t at = 0;
    for (const host::TextRun& run : r.runs) {
        Expect(run.start == at && run.end > run.start && run.end <= r.plain.size(),
               "runs tile the plain text without gaps or empty runs");
        at = run.end;
        const host::TextRunStyle& s = run.style;
        Expect(s.size == 0 || (std::isfinite(s.size) && s.size >= 1), "a size is finite and at least 1");
        Expect(Usable(s.lineHeightFactor) && Usable(s.lineHeightUnits),
               "a line height is finite and not negative");
        Expect(s.link < int(r.links.size()), "a run's link exists");
        if (s.color)
            Expect(Usable(s.color->r) && Usable(s.color->g) && Usable(s.color->b) && Usable(s.color->a) &&
                       s.color->r <= 1 && s.color->g <= 1 && s.color->b <= 1 && s.color->a <= 1,
                   "a colour's channels lie in 0..1");
    }
    Expect(at == r.plain.size(), "runs cover the whole plain text");
    for (const host::RichLink& link : r.links)
        Expect(link.byteStart <= link.byteEnd && link.byteEnd <= r.plain.size() && link.firstCharacter >= 0 &&
                   link.length >= 0,
               "a link lies inside the plain text");
    r.Describe();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckParsed(host::ParseRichText(text, 36));

    // Every tag the content markup writes is one the rich-text parser understands, so no angle
    // bracket is ever shown to the player.
    const host::RichText formatted = host::ParseRichText(Utility::FormatData(text), 36);
    CheckParsed(formatted);
    Expect(formatted.plain.find_first_of("<>") == std::string::npos,
           "formatted content markup shows no angle brackets");
    return 0;
}
