// The core engine's interfaces as the plug-ins call them: by slot number.
#include <windows.h>

#include <gtest/gtest.h>

#include "core_engine_test_support.h"
#include "testbed_core_engine.h"
#include "testbed_core_fixture.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_core.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"
#include "vtable_slot.h"

namespace {

// These are compared by value with what slots 9 and 26 give and take.
constexpr DWORD kYuy2 = 0x32595559;
constexpr DWORD kArgb = 0x42475241;

// After each test, a call-log entry containing "Unused" fails the test. The base TearDown then
// releases main_ and checks that nothing stays alive.
class SlotTest : public TestbedCoreFixture<> {
protected:
    void TearDown() override
    {
        EXPECT_EQ(FirstLogged(core_.CallLog(), "Unused"), "") << "a placeholder slot was called";
        TestbedCoreFixture::TearDown();
    }
};

TEST_F(SlotTest, MainInterfaceCreatesObjectsAtFiveAndImagesAtNine)
{
    void* processor = nullptr;
    // CallSlot calls the given vtable index with these arguments in the order of the named method.
    // The extra parentheses keep the template's commas out of the macro.
    EXPECT_EQ((CallSlot<HRESULT>(main_, 5, ".\\Convert", 507, static_cast<IUnknown*>(nullptr),
                                 &CLSID_VrxVideoProcessor2, &processor)),
              S_OK);
    EXPECT_EQ(core_.LiveObjects(TestbedKindVideoProcessor2), 1);
    static_cast<IUnknown*>(processor)->Release();

    IVrxFormat* format = nullptr;
    ASSERT_EQ(core_.CreateFormat(TestbedFormat(4, 2, kYuy2, 16), &format), S_OK);
    IVrxImage* image = nullptr;
    // Slot 9 takes the same arguments as CreateImage, and the image it returns has the format's
    // width.
    EXPECT_EQ((CallSlot<HRESULT>(main_, 9, format, 1, &image)), S_OK);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    image->Release();
    format->Release();
}

// The slots known only by their argument counts: each one logs what it got
// and answers its own number.
TEST_F(SlotTest, MainInterfaceFurtherSlots)
{
    // Clearing the log first lets the whole log be compared with the expected list. Each further
    // slot logs "Op" and its number followed by its unsigned long arguments in order, and returns
    // its own number.
    core_.ClearCallLog();
    EXPECT_EQ((CallSlot<HRESULT>(main_, 6, 1ul, 2ul, 3ul, 4ul)), 6);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 7, 5ul, 6ul)), 7);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 8, 7ul, 8ul, 9ul, 10ul, 11ul)), 8);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 10, 1ul, 2ul, 3ul, 4ul, 5ul, 6ul)), 10);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 11, 1ul, 2ul, 3ul, 4ul)), 11);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 12, 1ul, 2ul, 3ul)), 12);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 13, 1ul)), 13);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 14, 1ul, 2ul, 3ul)), 14);
    EXPECT_EQ((CallSlot<HRESULT>(main_, 15, 9ul)), 15);
    const std::vector<std::string> expected = {
        "Op6 1 2 3 4", "Op7 5 6",     "Op8 7 8 9 10 11", "Op10 1 2 3 4 5 6", "Op11 1 2 3 4",
        "Op12 1 2 3",  "Op13 1",      "Op14 1 2 3",      "Op15 9"};
    EXPECT_EQ(core_.CallLog(), expected);
}

TEST_F(SlotTest, ImageSlots)
{
    TestbedFormatDesc desc = TestbedFormat(720, 486, kYuy2, 16);
    desc.rect = RECT{0, 3, 720, 483};
    desc.aspectX = 648;
    desc.aspectY = 720;
    IVrxFormat* format = nullptr;
    ASSERT_EQ(core_.CreateFormat(desc, &format), S_OK);
    IVrxImage* image = nullptr;
    ASSERT_EQ(core_.CreateImage(format, true, &image), S_OK);

    // On the image, slot 4 is the bit count, 5 the size, 6 the rectangle, 7 the aspect and 9 the
    // FourCC.
    EXPECT_EQ(CallSlot<int>(image, 4), 16);
    SIZE size = {};
    EXPECT_EQ(CallSlot<SIZE*>(image, 5, &size), &size);
    EXPECT_EQ(size.cx, 720);
    EXPECT_EQ(size.cy, 486);
    RECT rect = {};
    EXPECT_EQ(CallSlot<RECT*>(image, 6, &rect), &rect);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.bottom, 483);
    int aspect[2] = {};
    EXPECT_EQ(CallSlot<HRESULT>(image, 7, aspect), S_OK);
    EXPECT_EQ(aspect[0], 648);
    EXPECT_EQ(aspect[1], 720);
    EXPECT_EQ(CallSlot<DWORD>(image, 9), kYuy2);
    // Slots 16, 17 and 18 are pitch, height and width. The pitch is 720 times 2 bytes, 1440, and
    // slot 21's data size is 1440 times 486.
    EXPECT_EQ(CallSlot<int>(image, 16), 1440);
    EXPECT_EQ(CallSlot<int>(image, 17), 486);
    EXPECT_EQ(CallSlot<int>(image, 18), 720);
    BYTE* data = CallSlot<BYTE*>(image, 19);
    BYTE* key = CallSlot<BYTE*>(image, 20);
    EXPECT_NE(data, nullptr);
    EXPECT_NE(key, nullptr);
    EXPECT_NE(data, key);
    EXPECT_EQ(CallSlot<DWORD>(image, 21), 1440u * 486u);

    IVrxFormat* live = nullptr;
    // Slot 23 is GetFormat and slot 30 is SetFormat. Setting the first format again undoes the
    // rectangle just moved through the live format, so top is 3 again.
    EXPECT_EQ(CallSlot<HRESULT>(image, 23, &live), S_OK);
    ASSERT_NE(live, nullptr);
    live->SetRect(8, 8, 16, 16);
    EXPECT_EQ(CallSlot<HRESULT>(image, 30, format, 0), S_OK);  // back to the first rectangle
    image->GetRect(&rect);
    EXPECT_EQ(rect.top, 3);
    live->Release();
    format->Release();
    image->Release();
}

TEST_F(SlotTest, FormatSlots)
{
    IVrxFormat* format = nullptr;
    ASSERT_EQ(core_.CreateFormat(TestbedFormat(720, 486, kYuy2, 16), &format), S_OK);

    // The setters sit at 21 to 28. The getters read size at 4, rectangle at 5, aspect at 6, rate
    // at 9 and scan type at 10, and slot 38 clones.
    EXPECT_EQ(CallSlot<HRESULT>(format, 22, 1920, 1080), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(format, 23, 10, 20, 30, 40), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(format, 24, 4, 3), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(format, 26, kArgb), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(format, 21, 32), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(format, 28, 1), S_OK);

    SIZE size = {};
    EXPECT_EQ(CallSlot<SIZE*>(format, 4, &size), &size);
    EXPECT_EQ(size.cx, 1920);
    EXPECT_EQ(size.cy, 1080);
    RECT rect = {};
    EXPECT_EQ(CallSlot<RECT*>(format, 5, &rect), &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 40);
    int aspect[2] = {};
    EXPECT_EQ(CallSlot<int*>(format, 6, aspect), aspect);
    EXPECT_EQ(aspect[0], 4);
    EXPECT_EQ(aspect[1], 3);
    Rational rate = {};
    // The rate 30000/1001 was never set here, so it is the one that TestbedFormat gave.
    EXPECT_EQ(CallSlot<HRESULT>(format, 9, &rate), S_OK);
    EXPECT_EQ(rate.num, 30000);
    EXPECT_EQ(rate.den, 1001);
    EXPECT_EQ(CallSlot<int>(format, 10), 1);

    IVrxFormat* clone = nullptr;
    EXPECT_EQ(CallSlot<HRESULT>(format, 38, &clone), S_OK);
    ASSERT_NE(clone, nullptr);
    clone->SetRect(0, 0, 1920, 1080);
    IVrxImage* image = nullptr;
    ASSERT_EQ(main_->CreateImage(clone, 1, &image), S_OK);
    EXPECT_EQ(image->GetFourCC(), kArgb);  // set through slot 26
    EXPECT_EQ(image->GetBitCount(), 32);   // set through slot 21
    image->Release();
    clone->Release();
    format->Release();
}

TEST_F(SlotTest, BufferSlots)
{
    IVrxBuffer* buffer = nullptr;
    ASSERT_EQ(core_.CreateBuffer(96, &buffer), S_OK);
    // Slot 8 returns the same pointer as GetData, and slot 9 returns the size given to
    // CreateBuffer.
    EXPECT_EQ(CallSlot<BYTE*>(buffer, 8), buffer->GetData());
    EXPECT_EQ(CallSlot<DWORD>(buffer, 9), 96u);
    buffer->Release();
}

// Convert, Blit and Fill at 32, 33, 41 of the first processor and at 20, 21,
// 29 of the second.
TEST_F(SlotTest, VideoProcessorSlots)
{
    struct Case {
        const CLSID* clsid;
        int convert, blit, fill;
    };
    const Case cases[] = {{&CLSID_VrxVideoProcessor2, 32, 33, 41},
                          {&CLSID_VrxVideoProcessor, 20, 21, 29}};
    IVrxFormat* format = nullptr;
    ASSERT_EQ(core_.CreateFormat(TestbedFormat(4, 2, kYuy2, 16), &format), S_OK);
    for (const Case& c : cases) {
        IVrxImage* a = nullptr;
        IVrxImage* b = nullptr;
        ASSERT_EQ(main_->CreateImage(format, 1, &a), S_OK);
        ASSERT_EQ(main_->CreateImage(format, 1, &b), S_OK);
        IUnknown* processor = nullptr;
        ASSERT_EQ(main_->CreateObject("x", 1, nullptr, *c.clsid, reinterpret_cast<void**>(&processor)),
                  S_OK);
        core_.ClearCallLog();

        // Fill writes the value into a, Convert copies the same-sized a into b, and Blit places a
        // over b's whole 4x2 rectangle. The log then holds exactly these three calls, with Fill's
        // value in hexadecimal and the rectangle as its four edges.
        EXPECT_EQ(CallSlot<HRESULT>(processor, c.fill, DWORD{0x80108010}, DWORD{0}, a), S_OK);
        EXPECT_EQ(*reinterpret_cast<DWORD*>(a->GetData()), 0x80108010u);
        EXPECT_EQ(CallSlot<HRESULT>(processor, c.convert, a, b), S_OK);
        EXPECT_EQ(*reinterpret_cast<DWORD*>(b->GetData()), 0x80108010u);
        const RECT rect = {0, 0, 4, 2};
        EXPECT_EQ(CallSlot<HRESULT>(processor, c.blit, DWORD{0}, a, &rect, b), S_OK);
        const auto log = core_.CallLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "Fill 80108010 0");
        EXPECT_EQ(log[1], "Convert");
        EXPECT_EQ(log[2], "Blit 0 {0,0,4,2}");

        processor->Release();
        a->Release();
        b->Release();
    }
    format->Release();
}

}  // namespace
