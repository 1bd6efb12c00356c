// Story conditions, as a crafted story database or source could hold them: any text is read or
// refused with an error inside the text, and what is read evaluates, against any playthrough,
// without running out of stack.
#include <cstdint>
#include <string>

#include "Expect.h"
#include "story/Condition.h"

namespace {

// A playthrough whose every answer comes from the text's own bytes, so evaluation walks its paths.
struct Replies : ConditionState {
    uint64_t seed;
    explicit Replies(uint64_t s) : seed(s) {}
    uint64_t Next() { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; }
    long long Mark(const std::string&) override { return (long long)(Next() >> 60) - 8; }
    long long BalanceCents() override { return (long long)(Next() >> 40) - (1ll << 23); }
    long long Members() override { return (long long)(Next() >> 61); }
    bool HasMember(const std::string&) override { return Next() >> 63; }
    bool Chance(int percent) override { return int(Next() % 100) < percent; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Condition condition = Condition::Parse(text);
        Replies replies(size);
        condition.Evaluate(replies);
        Expect(condition.Text() == text, "a condition keeps its text");
        for (int percent : condition.Chances()) Expect(percent >= 0, "a chance is never negative");
    } catch (const ConditionError& e) {
        Expect(e.offset <= size, "an error is placed inside the text");
        Expect(*e.what() != '\0', "an error says what is wrong");
    }
    return 0;
}
