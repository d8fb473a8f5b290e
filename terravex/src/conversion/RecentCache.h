#pragma once

#include <terravex/support/Error.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The objects most recently asked for, each under `kNames` names that compare without case.
template <class Object, std::size_t kNames>
class RecentCache {
public:
    using Key = std::array<std::string_view, kNames>;

    // On a miss the least recently used object makes room for what `build` gives. Null when that is, or when memory
    // runs out.
    template <class Build>
    Object* get(const Key& key, Build build) {
        const int status = guardMemory([&] { return bringToFront(key, build) ? 0 : -1; });
        return status == 0 ? m_nodes.front().object.get() : nullptr;
    }

    // An item for each place, the most recently used first; `describe` takes an object's names.
    template <class Describe>
    std::string list(char separator, Describe describe) const {
        constexpr std::string_view kNone = "<none>";
        std::string text;
        for (const Node& node : m_nodes) {
            if (!text.empty()) text += separator;
            text += node.object ? describe(node.key) : std::string(kNone);
        }
        return m_nodes.empty() ? std::string(kNone) : text;
    }

    void release() { m_nodes = std::vector<Node>(); }

private:
    static constexpr std::size_t kCapacity = 8;

    struct Node {
        std::array<std::string, kNames> key;
        std::unique_ptr<Object> object;
    };

    template <class Build>
    bool bringToFront(const Key& key, Build build) {
        m_nodes.resize(kCapacity);
        const auto isEqual = [](std::string_view a, std::string_view b) { return equalsNoCase(a, b); };
        const auto node = std::find_if(m_nodes.begin(), m_nodes.end() - 1, [&](const Node& candidate) {
            return !candidate.object || std::ranges::equal(candidate.key, key, isEqual);
        });
        if (!node->object || !std::ranges::equal(node->key, key, isEqual)) {
            node->object.reset();
            std::ranges::copy(key, node->key.begin());
            node->object = build();
            if (!node->object) return false;
        }
        std::rotate(m_nodes.begin(), node, node + 1);
        return true;
    }

    std::vector<Node> m_nodes;  // none before the first use; the empty ones are last
};
