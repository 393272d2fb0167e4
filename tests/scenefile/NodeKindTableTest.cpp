// The node kinds' property tables against the guide for authors and against the reader: a
// property declared in one place and not the other, or declared with the wrong value kind, fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "SceneFileFixture.h"
#include "engine/scenefile/NodeKind.h"

using namespace engine;

namespace {

struct DocKinds {
    std::set<std::string> mentioned;                                       // every **Kind** of the section
    std::map<std::string, std::map<std::string, std::string>> properties;  // kind -> property -> values cell
};

std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// "## Kinds and properties": a line beginning "**Kind**" starts that kind's part; the first cell
// of each table row there names its properties in backticks.
DocKinds readGuide() {
    std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/docs/scene-format.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::size_t from = all.find("\n## Kinds and properties\n");
    EXPECT_NE(from, std::string::npos);
    std::size_t to = all.find("\n## ", from + 1);
    std::istringstream section(all.substr(from, to - from));
    DocKinds doc;
    std::string current, line;
    while (std::getline(section, line)) {
        for (std::size_t at = line.find("**"); at != std::string::npos; at = line.find("**", at + 2)) {
            std::size_t end = line.find("**", at + 2);
            if (end == std::string::npos) break;
            std::string word = line.substr(at + 2, end - at - 2);
            if (NodeKind::find(word)) {
                doc.mentioned.insert(word);
                if (at == 0) current = word;
            }
            at = end;
        }
        if (line.rfind("| ", 0) != 0 || current.empty()) continue;
        std::size_t firstEnd = line.find(" | ", 2);
        std::size_t valuesEnd = firstEnd == std::string::npos ? std::string::npos : line.find(" | ", firstEnd + 3);
        if (valuesEnd == std::string::npos) continue;
        std::string names = line.substr(2, firstEnd - 2);
        std::string values = trimmed(line.substr(firstEnd + 3, valuesEnd - firstEnd - 3));
        for (std::size_t a = names.find('`'); a != std::string::npos; a = names.find('`', a + 1)) {
            std::size_t b = names.find('`', a + 1);
            if (b == std::string::npos) break;
            doc.properties[current][names.substr(a + 1, b - a - 1)] = values;
            a = b;
        }
    }
    return doc;
}

TEST(NodeKindTable, EveryPropertyIsDeclaredOnceAndListedInTheGuide) {
    const DocKinds doc = readGuide();
    for (const NodeKind* kind : NodeKind::all()) {
        EXPECT_TRUE(doc.mentioned.count(kind->name)) << kind->name << " is not in docs/scene-format.md";
        std::set<std::string> declared;
        const auto listed =
            doc.properties.count(kind->name) ? doc.properties.at(kind->name) : std::map<std::string, std::string>();
        for (const NodeProperty& p : kind->properties) {
            EXPECT_TRUE(declared.insert(p.name).second) << kind->name << "." << p.name << " is declared twice";
            EXPECT_EQ(p.apply == nullptr, p.name == "class") << kind->name << "." << p.name << " has no apply step";
            auto it = listed.find(p.name);
            if (it == listed.end()) {
                ADD_FAILURE() << kind->name << "." << p.name
                              << " is declared but docs/scene-format.md does not list it";
                continue;
            }
            EXPECT_EQ(it->second == "`true` / `false`", p.values == ValueKind::Flag)
                << kind->name << "." << p.name << ": the guide says " << it->second;
        }
        for (const auto& [name, values] : listed)
            EXPECT_TRUE(declared.count(name)) << kind->name << "." << name << " is in docs/scene-format.md but "
                                              << kind->name << " does not declare it";
    }
}

// The reader applies each property through its declaration: "= true" is taken without a word
// exactly by the flags, and every other value kind refuses it with the property's name.
class NodeKindApplyTest : public testing_scenefile::SceneFileTest {};

TEST_F(NodeKindApplyTest, APropertyTakesTheValuesItsKindDeclares) {
    for (const NodeKind* kind : NodeKind::all()) {
        for (const NodeProperty& p : kind->properties) {
            SceneReader reader;
            LogCapture logs;
            Node* root = reader.readString(kind->name + " { " + p.name + " = true }\n", "ccbItems/K.ccbi");
            ASSERT_NE(root, nullptr) << kind->name << "." << p.name;
            if (p.values == ValueKind::Flag) {
                EXPECT_EQ(reader.getErrorCount(), 0u)
                    << kind->name << "." << p.name << ": " << ::testing::PrintToString(logs.lines());
            } else {
                EXPECT_GE(reader.getErrorCount(), 1u) << kind->name << "." << p.name << " took true";
                EXPECT_FALSE(logs.contains("unknown property")) << ::testing::PrintToString(logs.lines());
            }
        }
    }
}

}  // namespace
