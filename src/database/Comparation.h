#pragma once
#include <functional>

// Orders history records by their index in the database, oldest first. Each record class names its
// own as `using Comparation = IndexComparation<Record, &Record::key>;`, where the key is an int
// member or an accessor. One shared instance, made on first use.
template <class Record, auto Key>
class IndexComparation {
public:
    static const IndexComparation& Instance() {
        static const IndexComparation instance;
        return instance;
    }

    // −1, 0 or 1 as a's index is smaller than, equal to or larger than b's.
    int Compare(const Record& a, const Record& b) const {
        int x = std::invoke(Key, a), y = std::invoke(Key, b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The same order as a less-than for std::sort.
    bool operator()(const Record& a, const Record& b) const { return Compare(a, b) < 0; }
    template <class Pointer>
    bool operator()(const Pointer& a, const Pointer& b) const {
        return Compare(*a, *b) < 0;
    }
};
