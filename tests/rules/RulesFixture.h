// The game rules' world for a test: a fresh settings store and the virtual clock (StateFixture),
// a private copy of the fixture content set (tests/fixtures/content) as the only resource folder,
// a recording host bridge and an empty notification centre.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/GameData.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "state/StateFixture.h"

namespace orvane_test {

class RulesFixture : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        content = dir / "content";
        const char* source = std::getenv("ORVANE_SOURCE_DIR");
        std::filesystem::copy(std::filesystem::path(source ? source : ".") / "tests/fixtures/content", content,
                              std::filesystem::copy_options::recursive);
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({content.string()});
        host = Ext::RecordingHostBridge::install();
        engine::NotificationCenter::getInstance().clear();
        common::GameData::resetReportedProblems();
        engine::FileUtils::getInstance().forgetFailures();
    }
    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();  // what a frame would have released
        Ext::HostBridge::install(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
        engine::NotificationCenter::getInstance().clear();
        StateFixture::TearDown();
    }

    // Replaces a content file with the given property-list body (the part inside <plist>).
    void writeContent(const std::string& name, const std::string& body) {
        std::filesystem::path p = content / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                                           << body << "\n</plist>\n";
    }
    void removeContent(const std::string& name) { std::filesystem::remove(content / name); }

    std::filesystem::path content;
    std::vector<std::string> savedPaths;
    Ext::RecordingHostBridge* host = nullptr;
};

}  // namespace orvane_test
