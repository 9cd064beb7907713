// The per-user "ColorSpace" setting as this test process alone sees it:
// HKEY_CURRENT_USER is redirected to a scratch key for the object's life, so
// that other tests in the same prefix never see the values set here.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

class ColorSpaceKey {
public:
    static constexpr const char* kScratch = "Software\\QuorvexConvertTests";

    ColorSpaceKey()
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratch);
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &root_, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, root_), ERROR_SUCCESS);
    }
    ~ColorSpaceKey()
    {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(root_);
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratch);
    }
    ColorSpaceKey(const ColorSpaceKey&) = delete;
    ColorSpaceKey& operator=(const ColorSpaceKey&) = delete;

    // "ColorSpace" as these bytes of that type; the key made when missing.
    void Set(DWORD type, const void* data, DWORD bytes)
    {
        HKEY key = Config();
        EXPECT_EQ(RegSetValueExA(key, "ColorSpace", 0, type, static_cast<const BYTE*>(data), bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void SetDword(DWORD value) { Set(REG_DWORD, &value, sizeof value); }
    // The key without the value.
    void RemoveValue()
    {
        HKEY key = Config();
        RegDeleteValueA(key, "ColorSpace");
        RegCloseKey(key);
    }
    void RemoveKey() { RegDeleteTreeA(root_, "Software\\Quorvex"); }

private:
    HKEY Config()
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root_, "Software\\Quorvex\\Framewell\\Config", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    HKEY root_ = nullptr;
};
