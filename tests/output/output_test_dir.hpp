// A fresh folder per test for the output tests, with small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_io.hpp"
#include "common/ui_port.hpp"
#include "output/output_result.hpp"
#include "model_builder.hpp"

namespace quorvel::test {

class OutputDirTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() / ("quorvel_output_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string p = PathOf(name);
        EXPECT_TRUE(testkit::WriteBytes(p, bytes));
        return p;
    }
    static std::vector<std::uint8_t> Read(const std::string& path) {
        return ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
    }
};

// The outcome, a stopped one put to ui as the program and the command line
// show it: the commands themselves show nothing of their own ending.
inline OutputOutcome Presented(UiPort& ui, OutputOutcome o) {
    if (o.Stopped()) ui.ShowFileMessage(MessageKind::Error, o.message, o.path, o.reason);
    return o;
}

}  // namespace quorvel::test
