// The includes and the symbols of the engine's layers against the layer graph
// that src/layers.txt declares and src/CMakeLists.txt links: every include of
// another folder names a layer below, every declared link is one the folder's
// own includes use, and every function or object a layer's library uses from
// another layer is defined in one it builds on. The build refuses most stray
// includes already; the include check also reaches headers that no source of
// their own folder includes and keeps the declared graph the one the code
// has, and the symbol check catches a call made through a declaration
// written by hand, which no include shows (every program links all layers).
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

const fs::path kSource = fs::path(TRALLIS_SOURCE_DIR) / "src";

// The folders of src/ built with Qt above the engine; they may include any
// layer, and no layer includes them.
const std::set<std::string> kQtFolders = {"app", "picture", "ui"};

// Each layer and the layers its line names, as src/layers.txt lists them.
Graph declared_graph() {
    std::ifstream in(kSource / "layers.txt");
    Graph graph;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t colon = line.find(':');
        std::set<std::string>& below = graph[line.substr(0, colon)];
        std::istringstream names(line.substr(colon + 1));
        for (std::string name; names >> name;) below.insert(name);
    }
    return graph;
}

// The layers a layer may include: those it names and, in turn, theirs.
std::set<std::string> reachable(const Graph& graph, const std::string& layer) {
    std::set<std::string> seen;
    std::vector<std::string> todo(graph.at(layer).begin(), graph.at(layer).end());
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        if (!seen.insert(next).second) continue;
        for (const std::string& below : graph.at(next)) todo.push_back(below);
    }
    return seen;
}

struct Include {
    std::string file;    // as src/FOLDER/NAME
    std::string target;  // as written between the quotes or brackets
};

// Every include of a source or header of the folder.
std::vector<Include> includes_of(const std::string& folder) {
    static const std::regex include_line(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<Include> found;
    for (const auto& entry : fs::directory_iterator(kSource / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, include_line))
                found.push_back({"src/" + folder + "/" + entry.path().filename().string(), m[1]});
    }
    return found;
}

// What is wrong with the includes of one layer's folder: an include of a
// folder the layer does not build on, or of one past the include folders,
// and a declared layer that no include uses.
void check_layer(const Graph& graph, const std::string& layer, const std::set<std::string>& folders,
                 std::vector<std::string>& faults) {
    const std::set<std::string> allowed = reachable(graph, layer);
    std::set<std::string> used;
    for (const Include& inc : includes_of(layer)) {
        if (inc.target.find("..") != std::string::npos) {
            faults.push_back(inc.file + " includes " + inc.target + " past the include folders");
            continue;
        }
        if (fs::path(inc.target).is_absolute() || inc.target.starts_with('\\')) {
            faults.push_back(inc.file + " includes " + inc.target + " by an absolute path");
            continue;
        }
        const std::size_t slash = inc.target.find('/');
        const std::string to = inc.target.substr(0, slash);
        if (slash == std::string::npos || to == layer || !folders.contains(to)) continue;
        used.insert(to);
        if (!allowed.contains(to))
            faults.push_back(inc.file + " includes " + inc.target + ", but " + layer +
                             " does not build on " + to);
    }
    for (const std::string& below : graph.at(layer))
        if (!used.contains(below))
            faults.push_back(layer + " declares " + below + " but includes none of its headers");
}

TEST(LayerGraph, EveryIncludeFollowsTheDeclaredLayers) {
    const Graph graph = declared_graph();
    ASSERT_TRUE(graph.contains("platform") && graph.contains("cli"));
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(kSource))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());

    std::vector<std::string> faults;
    for (const std::string& folder : folders)
        if (!graph.contains(folder) && !kQtFolders.contains(folder))
            faults.push_back("src/" + folder + " is in no layer of src/layers.txt");
    for (const auto& entry : graph) check_layer(graph, entry.first, folders, faults);
    std::string listed;
    for (const std::string& f : faults) listed += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "against src/layers.txt:" << listed;
}

// The external symbols of one layer's library, as nm lists them.
struct Symbols {
    std::set<std::string> defined;
    std::set<std::string> undefined;  // used by its objects, defined in none of them
};

Symbols symbols_of(const fs::path& library) {
    Symbols symbols;
    const std::string command = std::string(TRALLIS_NM) + " -P -g \"" + library.string() + "\"";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return symbols;
    std::set<std::string> used;
    // Lines "NAME TYPE [VALUE SIZE]"; the archive's member lines end in ':'.
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, type;
        if (!(fields >> name >> type) || type.size() != 1) continue;
        if (type == "U")
            used.insert(name);
        else if (type != "w" && type != "v")
            symbols.defined.insert(name);  // weak and unset: no use
    }
    for (const std::string& name : used)
        if (!symbols.defined.contains(name)) symbols.undefined.insert(name);
    return symbols;
}

std::string readable(const std::string& symbol) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : symbol;
}

TEST(LayerGraph, EveryLayerUsesOnlySymbolsOfTheLayersItBuildsOn) {
    const Graph graph = declared_graph();
    std::map<std::string, Symbols> layers;
    for (const auto& entry : graph) {
        const fs::path library =
            fs::path(TRALLIS_LAYER_LIBRARY_DIR) / ("libtrallis_" + entry.first + ".a");
        ASSERT_TRUE(fs::exists(library)) << library;
        layers[entry.first] = symbols_of(library);
        ASSERT_FALSE(layers[entry.first].defined.empty()) << library << " lists no symbols";
    }

    // A symbol used by a layer and defined by none it builds on, but by
    // another layer: a call sideways or upwards. Symbols no layer defines
    // come from the standard library and SQLite.
    std::vector<std::string> faults;
    for (const auto& [layer, symbols] : layers) {
        const std::set<std::string> allowed = reachable(graph, layer);
        for (const std::string& symbol : symbols.undefined) {
            std::vector<std::string> owners;
            bool found_below = false;
            for (const auto& [other, its] : layers) {
                if (other == layer || !its.defined.contains(symbol)) continue;
                found_below = found_below || allowed.contains(other);
                owners.push_back(other);
            }
            if (found_below || owners.empty()) continue;
            std::string where;
            for (const std::string& o : owners) where += (where.empty() ? "" : ", ") + o;
            faults.push_back(layer + " uses " + readable(symbol) + ", defined in " + where +
                             ", which " + layer + " does not build on");
        }
    }
    std::string listed;
    for (const std::string& f : faults) listed += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "against src/layers.txt:" << listed;
}

}  // namespace
}  // namespace trallis
