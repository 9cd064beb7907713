// The per-user settings key "Software\Quorvex\Framewell\Config" of a test
// process, kept apart from every other test process sharing the Wine prefix:
// HKEY_CURRENT_USER of this process is redirected to a private key for the
// life of the object, and that key is deleted afterwards. Only this process
// sees the values it sets.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

class ConfigKeySandbox {
public:
    static constexpr const char* kConfigPath = "Software\\Quorvex\\Framewell\\Config";

    ConfigKeySandbox()
        : path_("Software\\QuorvexTestSandbox\\" + std::to_string(GetCurrentProcessId()))
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &root_, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, root_), ERROR_SUCCESS);
    }
    ~ConfigKeySandbox()
    {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(root_);
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuorvexTestSandbox");
    }
    ConfigKeySandbox(const ConfigKeySandbox&) = delete;
    ConfigKeySandbox& operator=(const ConfigKeySandbox&) = delete;

    // Exactly these bytes under that name, in the settings key.
    void SetRaw(const char* name, const void* data, DWORD bytes, DWORD type = REG_BINARY)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kConfigPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void SetMask(const char* name, DWORD mask) { SetRaw(name, &mask, sizeof mask, REG_DWORD); }
    void SetBoard(const GUID& board) { SetRaw("Board", &board, sizeof board); }
    void Remove(const char* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kConfigPath, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, name);
            RegCloseKey(key);
        }
    }
    // The settings key made, without values.
    void CreateEmpty()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kConfigPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void RemoveKey() { RegDeleteTreeA(HKEY_CURRENT_USER, kConfigPath); }

private:
    std::string path_;
    HKEY root_ = nullptr;
};
