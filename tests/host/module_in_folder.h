// A test fixture with the module loaded into a stand-in host and a folder of
// its own under /tmp, removed after the test. With its own temporary folder,
// TMPDIR names `root_/tmp` for the test's length, so that temporary files
// left behind can be listed there.
#ifndef SVGFILTER_TESTS_HOST_MODULE_IN_FOLDER_H
#define SVGFILTER_TESTS_HOST_MODULE_IN_FOLDER_H

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/module_loader.h"
#include "host/stand_in_host.h"

namespace host {

class ModuleInFolder : public ::testing::Test {
  protected:
    ModuleInFolder(const char* name, bool ownTemp) : name_(name), ownTemp_(ownTemp) {}

    void SetUp() override {
        std::string pattern = "/tmp/svgfilter-" + name_ + "-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        if (ownTemp_) {
            temp_ = root_ + "/tmp";
            ASSERT_EQ(::mkdir(temp_.c_str(), 0755), 0);
            const char* old = std::getenv("TMPDIR");
            hadTemp_ = old != nullptr;
            if (old != nullptr) oldTemp_ = old;
            ::setenv("TMPDIR", temp_.c_str(), 1);
        }
        std::string error;
        module_ = ModuleLibrary::Open(DefaultModulePath(), &error);
        ASSERT_TRUE(module_) << error;
        host_ = std::make_unique<StandInHost>(module_->Entry());
    }

    void TearDown() override {
        host_.reset();
        module_.reset();
        if (ownTemp_) {
            if (hadTemp_) {
                ::setenv("TMPDIR", oldTemp_.c_str(), 1);
            } else {
                ::unsetenv("TMPDIR");
            }
        }
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + root_ + "'").c_str());
    }

    std::string root_, temp_;
    std::unique_ptr<ModuleLibrary> module_;
    std::unique_ptr<StandInHost> host_;

  private:
    std::string name_;
    bool ownTemp_ = false, hadTemp_ = false;
    std::string oldTemp_;
};

}  // namespace host

#endif  // SVGFILTER_TESTS_HOST_MODULE_IN_FOLDER_H
