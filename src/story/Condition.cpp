/*
 * Reads a textual condition such as "trust >= 3 and not chance 20" into a tree of nodes and
 * evaluates that tree against a ConditionState. Condition::Parse hands the text to Parser, whose
 * methods call one another from the loosest binding ("or") down to a single term while sharing one
 * read position. Evaluate walks the finished tree through Eval, which asks the state for live
 * values and leaves the comparing to Compare. MarksRead, MembersNamed and Chances walk the same
 * tree through Collect without needing a state.
 */
#include "story/Condition.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Condition::Node Make(Condition::Kind kind) {
    Condition::Node node;
    node.kind = kind;
    return node;
}

// A recursive-descent reader over the text; every error names the offset where it was found.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // Or() simply stops at the first thing it cannot use, so leftovers have to be rejected here;
    // otherwise "a > 1 b > 2" would pass as "a > 1".
    Condition::Node Whole() {
        SkipSpace();
        if (AtEnd()) throw ConditionError(m_pos, "the condition is empty");
        Condition::Node node = Or();
        SkipSpace();
        if (!AtEnd()) throw ConditionError(m_pos, "expected \"and\", \"or\" or the end, found " + Found());
        return node;
    }

private:
    // "or" binds loosest because its operands are whole And() results: "a > 0 or b > 0 and c > 0"
    // becomes Or(a, And(b, c)). A lone operand is returned unwrapped, so an Or node has at least
    // two children.
    Condition::Node Or() {
        Condition::Node left = And();
        if (!PeekWord("or")) return left;
        Condition::Node node = Make(Condition::Kind::Or);
        node.children.push_back(std::move(left));
        while (TakeWord("or")) node.children.push_back(And());
        return node;
    }

    Condition::Node And() {
        Condition::Node left = Unary();
        if (!PeekWord("and")) return left;
        Condition::Node node = Make(Condition::Kind::And);
        node.children.push_back(std::move(left));
        while (TakeWord("and")) node.children.push_back(Unary());
        return node;
    }

    // "not" applies to the next unary alone: "not a > 0 and b > 0" reads as And(Not(a), b).
    // Parentheses leave no node of their own; they only decide which subtree is returned.
    Condition::Node Unary() {
        SkipSpace();
        const size_t start = m_pos;
        if (TakeWord("not")) {
            // The guard lives until this block returns, so depth counts open levels rather than
            // their total: "(a > 0) and (b > 0)" never goes deeper than one.
            Nested nested(*this, start);
            Condition::Node node = Make(Condition::Kind::Not);
            node.children.push_back(Unary());
            return node;
        }
        if (Take('(')) {
            Nested nested(*this, start);
            Condition::Node inner = Or();
            SkipSpace();
            if (!Take(')')) throw ConditionError(m_pos, "expected \")\", found " + Found());
            return inner;
        }
        return Term();
    }

    // Every "(" and "not" reads one level deeper; a story needs a few, and a text that nests
    // without end must not run the reader out of stack.
    struct Nested {
        Parser& parser;
        Nested(Parser& p, size_t at) : parser(p) {
            if (++parser.m_depth > Condition::kMaxDepth)
                throw ConditionError(at, "the condition nests deeper than " +
                                             std::to_string(Condition::kMaxDepth) + " levels");
        }
        ~Nested() { --parser.m_depth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
    };

    Condition::Node Term() {
        SkipSpace();
        size_t start = m_pos;
        if (AtEnd() || !IsNameStart(m_text[m_pos]))
            throw ConditionError(m_pos,
                                 "expected a mark, balance, members, member or chance, found " + Found());
        // The whole word is read before it is compared, so "members" is not mistaken for "member",
        // and "chance_met" is an ordinary mark.
        std::string word = Name();
        if (word == "member") return MemberTerm();
        if (word == "chance") {
            Condition::Node node = Make(Condition::Kind::Chance);
            SkipSpace();
            const size_t at = m_pos;
            node.value = Integer();
            if (node.value < 0 || node.value > 100)
                throw ConditionError(at, "a chance is a percentage from 0 to 100");
            return node;
        }
        // Keywords cannot name marks. Without this check "a > 0 and or > 1" would read "or" as a
        // mark and hide the missing operand.
        if (word == "and" || word == "or" || word == "not")
            throw ConditionError(
                start, "expected a mark, balance, members, member or chance, found \"" + word + "\"");
        Condition::Node node = Make(word == "balance"   ? Condition::Kind::Balance
                                    : word == "members" ? Condition::Kind::Members
                                                        : Condition::Kind::Mark);
        if (node.kind == Condition::Kind::Mark) node.name = word;
        node.op = Operator();
        // A balance is held in cents, so "balance >= 2.50" stores 250; marks and the member count
        // compare with whole numbers.
        node.value = node.kind == Condition::Kind::Balance ? Cents() : Integer();
        return node;
    }

    // Everything up to the next double quote is the name, spaces and capitals included. There is
    // no escape, so a name cannot contain a double quote itself.
    Condition::Node MemberTerm() {
        SkipSpace();
        if (!Take('"'))
            throw ConditionError(m_pos, "expected a member's name in double quotes, found " + Found());
        size_t start = m_pos;
        while (!AtEnd() && m_text[m_pos] != '"') ++m_pos;
        // start is just past the opening quote, so start - 1 points the error at the quote that
        // was never closed.
        if (AtEnd()) throw ConditionError(start - 1, "the member's name has no closing quote");
        Condition::Node node = Make(Condition::Kind::Member);
        node.name = std::string(m_text.substr(start, m_pos - start));
        ++m_pos;
        if (node.name.empty()) throw ConditionError(start, "the member's name is empty");
        return node;
    }

    Condition::Op Operator() {
        SkipSpace();
        // The two-character operators must come first: with "<" ahead of "<=", the text "<= 3"
        // would match "<" and leave "=" where a number is expected.
        static const std::pair<const char*, Condition::Op> ops[] = {
            {"<=", Condition::Op::LessEqual}, {">=", Condition::Op::GreaterEqual},
            {"==", Condition::Op::Equal},     {"!=", Condition::Op::NotEqual},
            {"<", Condition::Op::Less},       {">", Condition::Op::Greater}};
        for (const auto& [text, op] : ops) {
            if (m_text.substr(m_pos).starts_with(text)) {
                m_pos += std::char_traits<char>::length(text);
                return op;
            }
        }
        throw ConditionError(m_pos, "expected one of < <= > >= == !=, found " + Found());
    }

    long long Integer() { return Number(false); }
    long long Cents() { return Number(true); }

    // An optional minus, up to 12 digits, and for money a point with one or two more.
    long long Number(bool money) {
        SkipSpace();
        size_t start = m_pos;
        bool negative = Take('-');
        size_t digits = m_pos;
        long long value = 0;
        while (!AtEnd() && IsDigit(m_text[m_pos])) {
            // The check runs before a digit is added, so the thirteenth is refused. Twelve digits
            // leave ample room in long long even after the multiplication by 100 below.
            if (m_pos - digits >= 12) throw ConditionError(start, "the number is too large");
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        if (m_pos == digits) throw ConditionError(start, "expected a number, found " + Found());
        if (money) {
            value *= 100;
            if (Take('.')) {
                size_t fraction = m_pos;
                long long cents = 0;
                // Stops after two digits; a third, as in "1.234", is still unread and is refused
                // by the check after the number.
                while (!AtEnd() && IsDigit(m_text[m_pos]) && m_pos - fraction < 2)
                    cents = cents * 10 + (m_text[m_pos++] - '0');
                if (m_pos == fraction) throw ConditionError(m_pos, "expected digits after the decimal point");
                // A single digit means tenths: "2.5" gives 200 + 50 = 250, while "2.05" has two
                // digits and gives 205.
                if (m_pos - fraction == 1) cents *= 10;
                value += cents;
            }
        } else if (!AtEnd() && m_text[m_pos] == '.') {
            throw ConditionError(m_pos, "only balance may be compared with a decimal number");
        }
        // A number must end cleanly: "5and" is refused, while "5 and" and "5)" are fine.
        if (!AtEnd() && (IsNameChar(m_text[m_pos]) || m_text[m_pos] == '.'))
            throw ConditionError(m_pos, "unexpected " + Found() + " after the number");
        // The sign is applied last so that it covers the cents too: "-2.50" gives -250, not -200 +
        // 50.
        return negative ? -value : value;
    }

    std::string Name() {
        size_t start = m_pos;
        while (!AtEnd() && IsNameChar(m_text[m_pos])) ++m_pos;
        // Reports a capital inside a name where it stands. Otherwise "truSt > 1" would end the
        // name at "tru" and complain about a missing operator. The cast is needed because isalpha
        // is undefined for negative char values.
        if (!AtEnd() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            throw ConditionError(m_pos, "a name has only lower-case letters, digits and \"_\"");
        return std::string(m_text.substr(start, m_pos - start));
    }

    // A keyword only when it is a whole word: "order" does not start with "or".
    bool PeekWord(std::string_view word) {
        SkipSpace();
        if (!m_text.substr(m_pos).starts_with(word)) return false;
        size_t end = m_pos + word.size();
        return end == m_text.size() || !IsNameChar(m_text[end]);
    }
    bool TakeWord(std::string_view word) {
        if (!PeekWord(word)) return false;
        m_pos += word.size();
        return true;
    }
    bool Take(char c) {
        if (AtEnd() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }
    void SkipSpace() {
        while (!AtEnd() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n')) ++m_pos;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    std::string Found() const {
        if (AtEnd()) return "the end";
        size_t end = m_pos;
        while (end < m_text.size() && end - m_pos < 12 && m_text[end] != ' ') ++end;
        // The loop takes nothing when the reader stands on a space, as after the minus in "a > -
        // 5"; the message then quotes that one character.
        if (end == m_pos) end = m_pos + 1;
        return "\"" + std::string(m_text.substr(m_pos, end - m_pos)) + "\"";
    }

    std::string_view m_text;
    // Never passes the end of the text, which substr(m_pos) relies on: it accepts an offset equal
    // to the size but throws beyond it.
    size_t m_pos = 0;
    int m_depth = 0;
};

// Operands are evaluated left to right and stop once the result is settled, so in "a > 0 or chance
// 30" the state is not asked for the chance when the mark already decides.
bool Eval(const Condition::Node& node, ConditionState& state) {
    switch (node.kind) {
        case Condition::Kind::Or:
            return std::any_of(node.children.begin(), node.children.end(),
                               [&](const Condition::Node& c) { return Eval(c, state); });
        case Condition::Kind::And:
            return std::all_of(node.children.begin(), node.children.end(),
                               [&](const Condition::Node& c) { return Eval(c, state); });
        case Condition::Kind::Not:
            return !Eval(node.children.front(), state);
        case Condition::Kind::Mark:
            return Compare(state.Mark(node.name), node.op, node.value);
        case Condition::Kind::Balance:
            return Compare(state.BalanceCents(), node.op, node.value);
        case Condition::Kind::Members:
            return Compare(state.Members(), node.op, node.value);
        case Condition::Kind::Member:
            return state.HasMember(node.name);
        case Condition::Kind::Chance:
            // Term() accepted only 0 to 100, so the narrowing loses nothing.
            return state.Chance(static_cast<int>(node.value));
    }
    return false;
}

template <typename T, typename Pick>
void Collect(const Condition::Node& node, std::vector<T>& out, Pick pick) {
    // A node is visited before its children and those from left to right, so results come out in
    // the order of the text.
    pick(node, out);
    for (const auto& child : node.children) Collect(child, out, pick);
}

template <typename T>
void AddOnce(std::vector<T>& out, const T& value) {
    if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
}

}  // namespace

// Throws ConditionError when the text does not parse. The condition gets its own copy of the text
// and the nodes own their names, so the caller's buffer need not outlive the call.
Condition Condition::Parse(std::string_view text) {
    Parser parser(text);
    return Condition(std::string(text), parser.Whole());
}

bool Condition::Evaluate(ConditionState& state) const { return Eval(m_root, state); }

std::vector<std::string> Condition::MarksRead() const {
    std::vector<std::string> out;
    Collect(m_root, out, [](const Node& n, std::vector<std::string>& o) {
        if (n.kind == Kind::Mark) AddOnce(o, n.name);
    });
    return out;
}

std::vector<std::string> Condition::MembersNamed() const {
    std::vector<std::string> out;
    Collect(m_root, out, [](const Node& n, std::vector<std::string>& o) {
        if (n.kind == Kind::Member) AddOnce(o, n.name);
    });
    return out;
}

// Repeats are kept, unlike in the two lists above: "chance 30 or chance 30" yields two entries,
// one for each chance term.
std::vector<int> Condition::Chances() const {
    std::vector<int> out;
    Collect(m_root, out, [](const Node& n, std::vector<int>& o) {
        if (n.kind == Kind::Chance) o.push_back(static_cast<int>(n.value));
    });
    return out;
}

const char* OpText(Condition::Op op) {
    switch (op) {
        case Condition::Op::Less:
            return "<";
        case Condition::Op::LessEqual:
            return "<=";
        case Condition::Op::Greater:
            return ">";
        case Condition::Op::GreaterEqual:
            return ">=";
        case Condition::Op::Equal:
            return "==";
        case Condition::Op::NotEqual:
            return "!=";
    }
    return "?";
}

// Both sides must be in the same unit; for a balance that is cents.
bool Compare(long long left, Condition::Op op, long long right) {
    switch (op) {
        case Condition::Op::Less:
            return left < right;
        case Condition::Op::LessEqual:
            return left <= right;
        case Condition::Op::Greater:
            return left > right;
        case Condition::Op::GreaterEqual:
            return left >= right;
        case Condition::Op::Equal:
            return left == right;
        case Condition::Op::NotEqual:
            return left != right;
    }
    return false;
}
