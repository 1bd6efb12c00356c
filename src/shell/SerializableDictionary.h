#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A dictionary that layouts store as two lists kept in step, entry i of `keys` belonging to entry
// i of `values`. Entries enumerate in the order they were added. The tables it serves are small
// (sound clips, colour pictures), so lookups scan, and keys only need ==.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    std::vector<TKey> keys;
    std::vector<TValue> values;

    // Throws std::invalid_argument when the key is present already.
    void Add(TKey key, TValue value) {
        if (Find(key)) throw std::invalid_argument("An item with the same key has already been added.");
        m_entries.emplace_back(std::move(key), std::move(value));
    }
    // Inserts a default value for a new key, as an indexer would.
    TValue& operator[](const TKey& key) {
        if (TValue* v = Find(key)) return *v;
        m_entries.emplace_back(key, TValue{});
        return m_entries.back().second;
    }
    TValue* Find(const TKey& key) {
        for (auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const TValue* Find(const TKey& key) const { return const_cast<SerializableDictionary*>(this)->Find(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* v = Find(key);
        if (!v) return false;
        value = *v;
        return true;
    }
    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
    bool Remove(const TKey& key) {
        auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true;
    }
    void Clear() { m_entries.clear(); }
    int Count() const { return int(m_entries.size()); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Before saving: the lists become the entries, in enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : m_entries) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // After loading: the entries become the pairs of the lists. Lists of different lengths, or a
    // key listed twice, fail the load.
    void OnAfterDeserialize() {
        Clear();
        if (keys.size() != values.size())
            throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                                     std::to_string(values.size()) +
                                     " values after deserialization. Make sure that both key and value "
                                     "types are serializable.");
        for (size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
    }

private:
    std::vector<Entry> m_entries;
};
