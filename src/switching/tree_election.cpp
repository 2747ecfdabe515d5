#include "switching/tree_election.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <numeric>

#include "platform/text_util.h"

namespace trallis {

namespace {

// A port whose far device is known by its position among the devices.
struct Link {
    std::string port;
    std::size_t far;
    std::string far_port;
};

struct Node {
    std::string name;
    const TreeBridge* bridge = nullptr;  // none: a far device the caller did not list
    std::vector<Link> links;             // table order
    std::vector<Link> links_by_far;      // ordered by far device name, ties in table order
};

class TreeBuilder {
public:
    explicit TreeBuilder(const std::vector<TreeBridge>& bridges) {
        for (const auto& b : bridges) given_.push_back(node_index(b.name, &b));
        const std::size_t listed = nodes_.size();
        for (std::size_t i = 0; i < listed; ++i) resolve_links(i);
    }

    TreeResult run() {
        std::vector<std::size_t> part = connected_parts();
        std::map<std::size_t, std::string> root_of_part;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (!root_of_part.try_emplace(part[i]).second) continue;
            if (auto root = elect_root(part, part[i])) {
                root_of_part[part[i]] = nodes_[*root].name;
                result_.roots.push_back(nodes_[*root].name);
                grow_from(*root);
            }
        }
        for (std::size_t i : given_) result_.part_roots.push_back(root_of_part[part[i]]);
        return std::move(result_);
    }

private:
    // The position of a device by name (as the database compares names),
    // added when unknown.
    std::size_t node_index(const std::string& name, const TreeBridge* bridge = nullptr) {
        auto [it, added] = by_name_.try_emplace(to_lower(name), nodes_.size());
        if (added) nodes_.push_back(Node{name, bridge, {}, {}});
        return it->second;
    }

    void resolve_links(std::size_t i) {
        const TreeBridge* b = nodes_[i].bridge;
        if (!b || !b->has_row) return;  // a device without settings row has no links
        std::vector<Link> links;
        for (const auto& l : b->links) links.push_back({l.port, node_index(l.far_device), l.far_port});
        Node& n = nodes_[i];
        n.links = links;
        n.links_by_far = links;
        std::stable_sort(n.links_by_far.begin(), n.links_by_far.end(),
                         [this](const Link& x, const Link& y) {
                             return to_lower(nodes_[x.far].name) < to_lower(nodes_[y.far].name);
                         });
    }

    std::int64_t priority(std::size_t i) const {
        const TreeBridge* b = nodes_[i].bridge;
        return b && b->priority ? *b->priority : kDefaultBridgePriority;
    }
    const std::string& mac(std::size_t i) const {
        static const std::string none;
        return nodes_[i].bridge ? nodes_[i].bridge->mac : none;
    }
    bool counts(std::size_t i) const { return nodes_[i].bridge && nodes_[i].bridge->member; }
    bool electable(std::size_t i) const {
        return counts(i) && nodes_[i].bridge->has_row && !mac(i).empty();
    }
    // A switch that counts: the only kind of device a root port may face, and
    // the only kind that carries the tree on to devices further out. A device
    // without a MAC (a router, a PC) is a leaf.
    bool relays(std::size_t i) const { return counts(i) && !mac(i).empty(); }

    // The representative of each device's connected part (by any link).
    std::vector<std::size_t> connected_parts() const {
        std::vector<std::size_t> up(nodes_.size());
        std::iota(up.begin(), up.end(), std::size_t{0});
        auto find = [&up](std::size_t x) {
            while (up[x] != x) x = up[x] = up[up[x]];
            return x;
        };
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            for (const auto& l : nodes_[i].links) up[find(i)] = find(l.far);
        for (std::size_t i = 0; i < nodes_.size(); ++i) up[i] = find(i);
        return up;
    }

    // The root of one connected part: the bridge marked as root, else the
    // lowest priority, then the lowest MAC; the first in table order of equals.
    std::optional<std::size_t> elect_root(const std::vector<std::size_t>& part, std::size_t which) const {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const TreeBridge* b = nodes_[i].bridge;
            if (part[i] == which && b && b->has_row && b->root_mark) return i;
        }
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (part[i] != which || !electable(i)) continue;
            if (!best || priority(i) < priority(*best) ||
                (priority(i) == priority(*best) && mac(i) < mac(*best)))
                best = i;
        }
        return best;
    }

    void add_row(std::size_t dev, const std::string& port, bool root_port, bool root_bridge = false) {
        result_.rows.push_back({nodes_[dev].name, port, root_bridge, root_port, !root_port});
    }

    // The first root port of `dev` toward `toward`, in table order.
    void add_root_port(std::size_t dev, std::size_t toward) {
        for (const auto& l : nodes_[dev].links)
            if (l.far == toward) {
                add_row(dev, l.port, true);
                return;
            }
    }

    // Among the candidates that relay, the lowest priority, then the lowest
    // MAC (the first of equal ones); none when no candidate relays.
    std::optional<std::size_t> preferred(const std::vector<std::size_t>& candidates) const {
        std::optional<std::size_t> best;
        for (std::size_t c : candidates) {
            if (!relays(c)) continue;
            if (!best || priority(c) < priority(*best) ||
                (priority(c) == priority(*best) && mac(c) < mac(*best)))
                best = c;
        }
        return best;
    }

    // A link between two root neighbours: the end with the lower priority,
    // then the lower MAC, is designated; the far end wins every other tie.
    void designate_between(std::size_t a, const std::string& pa, std::size_t b, const std::string& pb) {
        const bool a_wins = priority(a) < priority(b) || (priority(a) == priority(b) && mac(a) < mac(b));
        const std::size_t w = a_wins ? a : b;
        const std::string& port = a_wins ? pa : pb;
        // The link is met from both ends: drop the winner's earlier row first.
        std::erase_if(result_.rows, [&](const PortRole& r) {
            return iequals(r.device, nodes_[w].name) && iequals(r.port, port);
        });
        add_row(w, port, false);
    }

    // A bridge F two hops out, met from root neighbour N: N's ports toward F
    // are designated, and F takes its root port toward its preferred root
    // neighbour. True when F has a preferred neighbour.
    bool two_hop(std::size_t n, std::size_t f, const std::vector<std::size_t>& neighbours) {
        std::vector<std::size_t> candidates;
        for (const auto& l : nodes_[f].links_by_far) {
            const bool neighbour = std::find(neighbours.begin(), neighbours.end(), l.far) != neighbours.end();
            if (neighbour) candidates.push_back(l.far);
            if (l.far == n) add_row(n, l.far_port, false);
        }
        const auto w = preferred(candidates);
        if (w == n) add_root_port(f, n);
        return w.has_value();
    }

    void grow_from(std::size_t root) {
        // Each neighbour once, however many cables join it to the root.
        std::vector<std::size_t> neighbours;
        for (const auto& l : nodes_[root].links) {
            if (std::find(neighbours.begin(), neighbours.end(), l.far) == neighbours.end())
                neighbours.push_back(l.far);
            add_row(root, l.port, false, true);
        }
        std::vector<bool> placed(nodes_.size(), false);
        placed[root] = true;
        for (std::size_t n : neighbours) placed[n] = true;
        std::vector<std::size_t> layer;
        std::vector<std::pair<std::size_t, std::size_t>> met;  // (neighbour, two-hop bridge)
        for (std::size_t n : neighbours) {
            bool root_port = false;
            for (const auto& l : nodes_[n].links_by_far) {
                if (l.far == root) {
                    // The first cable to the root; a parallel one is blocked here.
                    if (!root_port) add_row(n, l.port, true);
                    root_port = true;
                } else if (std::find(neighbours.begin(), neighbours.end(), l.far) != neighbours.end()) {
                    designate_between(n, l.port, l.far, l.far_port);
                } else if (std::find(met.begin(), met.end(), std::pair{n, l.far}) == met.end()) {
                    met.emplace_back(n, l.far);
                    // A bridge without a preferred neighbour waits for a
                    // layer further out that offers a switch to face.
                    if (two_hop(n, l.far, neighbours) && !placed[l.far]) {
                        layer.push_back(l.far);
                        placed[l.far] = true;
                    }
                }
            }
        }
        while (!layer.empty()) layer = next_layer(layer, placed);
    }

    // Three hops out and further: the switches of this layer designate their
    // ports toward bridges not yet placed, which form the next layer; each
    // takes its root port toward its preferred switch of this layer.
    std::vector<std::size_t> next_layer(const std::vector<std::size_t>& layer, std::vector<bool>& placed) {
        std::vector<std::size_t> next;
        for (std::size_t n : layer) {
            if (!relays(n)) continue;
            for (const auto& l : nodes_[n].links_by_far) {
                const bool is_new = std::find(next.begin(), next.end(), l.far) != next.end();
                if (placed[l.far] && !is_new) continue;
                if (!is_new) next.push_back(l.far);
                add_row(n, l.port, false);
                placed[l.far] = true;
            }
        }
        for (std::size_t f : next) {
            std::vector<std::size_t> candidates;
            for (const auto& l : nodes_[f].links_by_far)
                if (std::find(layer.begin(), layer.end(), l.far) != layer.end()) candidates.push_back(l.far);
            // None only when F's own rows name no cable to this layer.
            if (auto w = preferred(candidates)) add_root_port(f, *w);
        }
        return next;
    }

    std::vector<Node> nodes_;
    std::vector<std::size_t> given_;  // the node of each given bridge
    std::map<std::string, std::size_t> by_name_;
    TreeResult result_;
};

}  // namespace

TreeResult elect_spanning_tree(const std::vector<TreeBridge>& bridges) {
    return TreeBuilder(bridges).run();
}

}  // namespace trallis
