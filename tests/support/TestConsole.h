#pragma once

// A console booted headless on a TestBIOS, for tests that need one. The ROM
// defaults to a small palette with no assets, so no splash runs.

#include "morv/ConsoleConfig.h"
#include "morv/MORV.h"
#include "tests/support/TestBIOS.h"

#include <memory>
#include <vector>

namespace morv {
class Rom;
}

namespace test {

// Palette: 1 = 0x404040, 2 = 0x101010 (the darkest), 3 = 0x808080, 4 = 0xF0F0F0.
std::shared_ptr<morv::Rom> plainRom();

struct TestConsole {
    explicit TestConsole(std::shared_ptr<morv::Rom> rom = plainRom(),
                         morv::Fn<morv::AnyObject(morv::MORV&)> main = nullptr,
                         std::vector<int32_t> resolution = {256, 240});

    morv::MORV& operator*() const { return *console; }
    morv::MORV* operator->() const { return console.get(); }

    std::shared_ptr<TestBIOS> bios = std::make_shared<TestBIOS>();
    std::shared_ptr<morv::ConsoleConfig> config = std::make_shared<morv::ConsoleConfig>();
    std::unique_ptr<morv::MORV> console;
};

} // namespace test
