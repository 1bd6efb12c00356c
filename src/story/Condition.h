#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What a condition may read while it is evaluated. The story engine answers from the playthrough;
// the content analyser answers from one enumerated path.
class ConditionState {
public:
    virtual ~ConditionState() = default;
    virtual long long Mark(const std::string& name) = 0;
    // The balance as the bank shows it, in whole cents.
    virtual long long BalanceCents() = 0;
    virtual long long Members() = 0;
    virtual bool HasMember(const std::string& name) = 0;
    // True with percent % probability; called only when the evaluation reaches that term.
    virtual bool Chance(int percent) = 0;
};

// A condition text that does not parse: what is wrong and where (a byte offset into the text).
class ConditionError : public std::runtime_error {
public:
    ConditionError(size_t offset_, const std::string& what) : std::runtime_error(what), offset(offset_) {}
    size_t offset;
};

// A story condition, e.g. `rent_plan == 1 and (balance >= 250.50 or member "Rosa") and not chance 30`.
// Terms: NAME op N, balance op N, members op N, member "Name", chance N; combined with and, or,
// not and parentheses (not binds tightest, then and, then or). Evaluated left to right with
// short-circuit, so a chance term draws only when it decides something.
class Condition {
public:
    enum class Kind { Or, And, Not, Mark, Balance, Members, Member, Chance };
    enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

    struct Node {
        Kind kind = Kind::Mark;
        Op op = Op::Equal;
        std::string name;     // the mark's or the member's name
        long long value = 0;  // compared number (cents for balance), or the chance's percent
        std::vector<Node> children;
    };

    // How many "(" and "not" may enclose one another.
    static constexpr int kMaxDepth = 64;

    // Throws ConditionError for text that is not a condition; an empty text is an error too.
    static Condition Parse(std::string_view text);

    bool Evaluate(ConditionState& state) const;
    const Node& Root() const { return m_root; }
    const std::string& Text() const { return m_text; }

    // Everything the condition reads, in order of appearance (repeats kept once).
    std::vector<std::string> MarksRead() const;
    std::vector<std::string> MembersNamed() const;
    std::vector<int> Chances() const;

private:
    Condition(std::string text, Node root) : m_text(std::move(text)), m_root(std::move(root)) {}
    std::string m_text;
    Node m_root;
};

// "<" "<=" ">" ">=" "==" "!=".
const char* OpText(Condition::Op op);
bool Compare(long long left, Condition::Op op, long long right);
