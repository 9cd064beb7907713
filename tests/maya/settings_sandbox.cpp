// The user's settings, as every in-process suite of a Maya plug-in sees them:
// a key of this process alone, empty, whatever the prefix's user key holds.
// The plug-in reads it at every image, so it stays for the whole run.
#include <gtest/gtest.h>

#include "config_key_sandbox.h"

namespace {

class SettingsSandbox : public testing::Environment {
public:
    void SetUp() override { sandbox_ = new ConfigKeySandbox; }
    void TearDown() override
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }

private:
    ConfigKeySandbox* sandbox_ = nullptr;
};

testing::Environment* const kSettings = testing::AddGlobalTestEnvironment(new SettingsSandbox);

}  // namespace
