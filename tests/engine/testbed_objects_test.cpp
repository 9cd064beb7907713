// The testbed core engine's own objects: class factory and main interface,
// images, formats, buffers, the chosen failures and the unload answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "core_engine_test_support.h"
#include "testbed_core_engine.h"
#include "testbed_core_fixture.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_core.h"
#include "vrx/ivrx_core_eng.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

namespace {

// These codes go into TestbedFormat and come back from GetFourCC and slot 9. The tests compare
// them only by value.
constexpr DWORD kYuy2 = 0x32595559;
constexpr DWORD kArgb = 0x42475241;
constexpr DWORD kBgra = 0x41524742;

class TestbedCoreTest : public TestbedCoreFixture<> {
protected:
    // Uses EXPECT rather than ASSERT, so a refused format records a failure without ending the
    // test. It returns whatever CreateFormat wrote, or null if it wrote nothing.
    IVrxFormat* MakeFormat(const TestbedFormatDesc& desc)
    {
        IVrxFormat* format = nullptr;
        EXPECT_EQ(core_.CreateFormat(desc, &format), S_OK);
        return format;
    }
};

// A class factory from DllGetClassObject for CLSID_VrxCore refuses IID_IVrxCoreEng but still
// creates IVrxCore. DllGetClassObject refuses the other library's class outright.
TEST_F(TestbedCoreTest, ClassFactoryAnswersForTheMainInterfaceOnly)
{
    auto getClassObject = core_.Entry<DllGetClassObjectFn>("DllGetClassObject");
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_VrxCore, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    // Presetting a non-null value proves that a failed QueryInterface writes null into the
    // out-parameter instead of leaving it untouched.
    IVrxCoreEng* eng = reinterpret_cast<IVrxCoreEng*>(1);
    EXPECT_EQ(factory->QueryInterface(IID_IVrxCoreEng, reinterpret_cast<void**>(&eng)),
              E_NOINTERFACE);
    EXPECT_EQ(eng, nullptr);
    IVrxCore* viaCreateInstance = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IVrxCore,
                                      reinterpret_cast<void**>(&viaCreateInstance)),
              S_OK);
    // The factory, the main interface and CreateInstance's result are one object.
    EXPECT_EQ(core_.LiveObjects(TestbedKindCore), 2);
    viaCreateInstance->Release();
    factory->Release();
    // After both releases only the fixture's main_ is still counted, and TearDown releases it.
    EXPECT_EQ(core_.LiveObjects(TestbedKindCore), 1);

    // The same non-null preset shows that a refused class also clears the caller's pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(CLSID_VrxCoreEng, IID_IClassFactory, &other),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
}

// A second library, loaded by another file name, keeps its own live counts. The processor made
// through engLib is counted there and never in core_.
TEST_F(TestbedCoreTest, SecondLibraryServesItsOwnClassAndInterface)
{
    TestbedCoreEngine engLib(L"VrxCoreEng.DLL");
    ASSERT_TRUE(engLib.loaded());
    IVrxCoreEng* eng = nullptr;
    ASSERT_EQ(GetMainInterface(engLib, CLSID_VrxCoreEng, IID_IVrxCoreEng,
                               reinterpret_cast<void**>(&eng)),
              S_OK);
    IVrxVideoProcessor* processor = nullptr;
    EXPECT_EQ(eng->CreateObject("tag", 1, nullptr, CLSID_VrxVideoProcessor,
                                reinterpret_cast<void**>(&processor)),
              S_OK);
    EXPECT_EQ(engLib.LiveObjects(TestbedKindVideoProcessor), 1);
    EXPECT_EQ(core_.LiveObjects(TestbedKindVideoProcessor), 0);
    processor->Release();
    eng->Release();
    void* core = nullptr;
    // engLib answers only for its own class, so asking it for CLSID_VrxCore fails. With processor
    // and eng already released, nothing of engLib stays alive.
    EXPECT_EQ(GetMainInterface(engLib, CLSID_VrxCore, IID_IVrxCore, &core), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(engLib.LiveObjects(), 0);
}

// Each class gets its own kind of object. The call log records the name, the number and the class
// of every CreateObject as one entry, in the form checked by Logged below.
TEST_F(TestbedCoreTest, CreateObjectMakesEachVideoProcessorByClass)
{
    IVrxVideoProcessor2* second = nullptr;
    IVrxVideoProcessor* first = nullptr;
    EXPECT_EQ(main_->CreateObject(".\\Convert", 507, nullptr, CLSID_VrxVideoProcessor2,
                                  reinterpret_cast<void**>(&second)),
              S_OK);
    EXPECT_EQ(main_->CreateObject(".\\Convert", 509, nullptr, CLSID_VrxVideoProcessor,
                                  reinterpret_cast<void**>(&first)),
              S_OK);
    EXPECT_EQ(core_.LiveObjects(TestbedKindVideoProcessor2), 1);
    EXPECT_EQ(core_.LiveObjects(TestbedKindVideoProcessor), 1);
    // A class that CreateObject does not make gives CLASS_E_CLASSNOTAVAILABLE and sets the
    // out-parameter to null.
    void* unknown = reinterpret_cast<void*>(1);
    EXPECT_EQ(main_->CreateObject("x", 0, nullptr, CLSID_VrxCore, &unknown),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(unknown, nullptr);
    second->Release();
    first->Release();

    const auto log = core_.CallLog();
    EXPECT_TRUE(Logged(log, "CreateObject .\\Convert 507 0 " + TestbedGuidText(CLSID_VrxVideoProcessor2)));
    EXPECT_TRUE(Logged(log, "CreateObject .\\Convert 509 0 " + TestbedGuidText(CLSID_VrxVideoProcessor)));
}

TEST_F(TestbedCoreTest, RefusingTheFirstVideoProcessorClassLeavesTheSecond)
{
    // A count of -1 makes the failure last until the reset. The two attempts show it does not wear
    // off after one call, while the other class is still created.
    core_.FailNext(TestbedCallCreateVideoProcessor2, -1, CLASS_E_CLASSNOTAVAILABLE);
    void* processor = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(main_->CreateObject("x", 1, nullptr, CLSID_VrxVideoProcessor2, &processor),
                  CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(main_->CreateObject("x", 2, nullptr, CLSID_VrxVideoProcessor, &processor), S_OK);
    static_cast<IVrxVideoProcessor*>(processor)->Release();
}

// Each failure that a test can choose: once, then the call works again; or
// every call until the reset.
TEST_F(TestbedCoreTest, ChosenFailuresHappenAsOftenAsAsked)
{
    // One 8x2 format serves every case. TearDown does not release it, so the test releases it at
    // the end.
    IVrxFormat* format = MakeFormat(TestbedFormat(8, 2, kYuy2, 16));
    using Run = HRESULT (*)(IVrxCore* main, IVrxFormat* format, const TestbedCoreEngine& lib);
    // Each case pairs a call kind with a function that makes that call and releases whatever it
    // produced. Because of this, no object from one run is left alive into the next.
    struct Case {
        TestbedCall call;
        Run run;
    };
    // Either of the plug-in's two steps to the main interface can fail.
    const Run reachMain = [](IVrxCore*, IVrxFormat*, const TestbedCoreEngine& lib) {
        void* core = nullptr;
        HRESULT hr = GetMainInterface(lib, CLSID_VrxCore, IID_IVrxCore, &core);
        if (core) static_cast<IVrxCore*>(core)->Release();
        return hr;
    };
    const Case cases[] = {
        {TestbedCallDllGetClassObject, reachMain},
        {TestbedCallQueryMainInterface, reachMain},
        {TestbedCallCreateObject,
         [](IVrxCore* main, IVrxFormat*, const TestbedCoreEngine&) {
             IVrxVideoProcessor* p = nullptr;
             HRESULT hr = main->CreateObject("x", 1, nullptr, CLSID_VrxVideoProcessor,
                                             reinterpret_cast<void**>(&p));
             if (p) p->Release();
             return hr;
         }},
        {TestbedCallCreateImage,
         [](IVrxCore* main, IVrxFormat* format, const TestbedCoreEngine&) {
             IVrxImage* image = nullptr;
             HRESULT hr = main->CreateImage(format, 1, &image);
             if (image) image->Release();
             return hr;
         }},
        {TestbedCallFormatClone,
         [](IVrxCore*, IVrxFormat* format, const TestbedCoreEngine&) {
             IVrxFormat* clone = nullptr;
             HRESULT hr = format->Clone(&clone);
             if (clone) clone->Release();
             return hr;
         }},
    };
    // This failure code differs from S_OK and from every other code in this file. Getting it back
    // shows the chosen value is passed through unchanged.
    const HRESULT status = static_cast<HRESULT>(0x8004CAFE);
    // For each kind: a count of 1 fails exactly one call and the next one works; a count of -1
    // fails two calls in a row; and Reset clears the failure, so the next case starts with nothing
    // chosen.
    for (const Case& c : cases) {
        // Labels any failing expectation with the call kind of the case.
        SCOPED_TRACE(c.call);
        core_.FailNext(c.call, 1, status);
        EXPECT_EQ(c.run(main_, format, core_), status);
        EXPECT_EQ(c.run(main_, format, core_), S_OK);
        core_.FailNext(c.call, -1, status);
        EXPECT_EQ(c.run(main_, format, core_), status);
        EXPECT_EQ(c.run(main_, format, core_), status);
        core_.Reset();
        EXPECT_EQ(c.run(main_, format, core_), S_OK);
    }
    format->Release();
}

TEST_F(TestbedCoreTest, LibraryMayBeFreedOnlyWhenNothingIsAliveOrLocked)
{
    auto canUnloadNow = core_.Entry<HRESULT(STDAPICALLTYPE*)()>("DllCanUnloadNow");
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // the main interface of the fixture
    // Nulling main_ keeps TearDown from releasing the fixture's reference a second time.
    main_->Release();
    main_ = nullptr;
    EXPECT_EQ(canUnloadNow(), S_OK);

    IVrxBuffer* buffer = nullptr;
    // A buffer counts as a live object just as the main interface does.
    ASSERT_EQ(core_.CreateBuffer(16, &buffer), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    buffer->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);

    auto getClassObject = core_.Entry<DllGetClassObjectFn>("DllGetClassObject");
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_VrxCore, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    // The lock outlives the factory that set it. Unlocking through a second factory object gives
    // S_OK again, so the lock is held for the library, not for one factory.
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ASSERT_EQ(getClassObject(CLSID_VrxCore, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(TestbedCoreTest, ImageTakesTheFormatsDescription)
{
    // The format is a 720x486 picture at 16 bits, with an active rectangle over rows 3 to 483 and
    // an aspect of 648 to 720.
    TestbedFormatDesc desc = TestbedFormat(720, 486, kYuy2, 16);
    desc.rect = RECT{0, 3, 720, 483};
    desc.aspectX = 648;
    desc.aspectY = 720;
    IVrxFormat* format = MakeFormat(desc);
    IVrxImage* image = nullptr;
    ASSERT_EQ(main_->CreateImage(format, 1, &image), S_OK);
    format->Release();  // the image keeps its own description

    EXPECT_EQ(image->GetWidth(), 720);
    EXPECT_EQ(image->GetHeight(), 486);
    SIZE size = {};
    EXPECT_EQ(image->GetSize(&size), &size);
    EXPECT_EQ(size.cx, 720);
    EXPECT_EQ(size.cy, 486);
    RECT rect = {};
    EXPECT_EQ(image->GetRect(&rect), &rect);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.bottom, 483);
    int aspect[2] = {};
    EXPECT_EQ(image->GetAspect(aspect), S_OK);
    EXPECT_EQ(aspect[0], 648);
    EXPECT_EQ(aspect[1], 720);
    EXPECT_EQ(image->GetFourCC(), kYuy2);
    EXPECT_EQ(image->GetBitCount(), 16);
    // Two bytes per pixel make 1440 the least pitch, but a larger one is allowed. The data size is
    // always the pitch times the 486 lines.
    EXPECT_GE(image->GetPitch(), 720 * 2);
    EXPECT_EQ(image->GetDataSize(), static_cast<DWORD>(image->GetPitch()) * 486);
    EXPECT_EQ(image->GetKeyData(), nullptr);
    // Every byte is there to write.
    memset(image->GetData(), 0x5A, image->GetDataSize());
    image->Release();
}

// 32- and 64-bit images have lines without gaps, whatever the width.
TEST_F(TestbedCoreTest, DeepImagesHaveGaplessLines)
{
    // Width 641 is odd and width 3 is tiny, yet the pitch is still exactly width times bytes per
    // pixel. For example, 641 at 32 bits gives 2564, 3 at 32 bits gives 12 and 641 at 64 bits
    // gives 5128, each multiplied by 5 lines for the data size.
    const struct {
        int width;
        DWORD fourcc;
        int bitCount;
    } cases[] = {{641, kArgb, 32}, {3, kBgra, 32}, {641, kBgra, 64}};
    for (const auto& c : cases) {
        IVrxFormat* format = MakeFormat(TestbedFormat(c.width, 5, c.fourcc, c.bitCount));
        IVrxImage* image = nullptr;
        ASSERT_EQ(main_->CreateImage(format, 1, &image), S_OK);
        format->Release();
        EXPECT_EQ(image->GetPitch(), c.width * c.bitCount / 8);
        EXPECT_EQ(image->GetDataSize(), static_cast<DWORD>(c.width * c.bitCount / 8 * 5));
        image->Release();
    }
}

TEST_F(TestbedCoreTest, KeyPlaneHasSixteenBitsPerPixelAtThePicturesPitch)
{
    IVrxFormat* format = MakeFormat(TestbedFormat(720, 486, kYuy2, 16));
    IVrxImage* image = nullptr;
    // core_.CreateImage is called with true to ask for the key plane, where main_->CreateImage is
    // given 1.
    ASSERT_EQ(core_.CreateImage(format, true, &image), S_OK);
    format->Release();
    BYTE* key = image->GetKeyData();
    ASSERT_NE(key, nullptr);
    BYTE* data = image->GetData();
    const size_t bytes = image->GetDataSize();
    // The key plane must lie wholly before or wholly after the picture, since the two never share
    // a byte.
    EXPECT_TRUE(key + bytes <= data || data + bytes <= key) << "key plane overlaps the picture";
    memset(data, 0x11, bytes);
    memset(key, 0x22, bytes);  // a whole key plane at the picture's pitch
    // Checking the picture's last byte after filling the key plane shows that the key write did
    // not spill into the picture.
    EXPECT_EQ(data[bytes - 1], 0x11);
    image->Release();
}

TEST_F(TestbedCoreTest, ChosenPitchLeavesRoomAfterEachLineOfBothPlanes)
{
    // A 6x3 YUY2 picture needs 12 bytes per line. Pitch 0 means the least pitch of 12, pitches 12
    // and 20 are kept, and 8, 14 and -4 are refused. So a pitch larger than the least is not
    // always enough.
    IVrxFormat* format = MakeFormat(TestbedFormat(6, 3, kYuy2, 16));
    const struct {
        int pitch;
        HRESULT hr;
        int expectedPitch;
    } cases[] = {{0, S_OK, 12}, {12, S_OK, 12}, {20, S_OK, 20}, {8, E_INVALIDARG, 0},
                 {14, E_INVALIDARG, 0}, {-4, E_INVALIDARG, 0}};
    for (const auto& c : cases) {
        IVrxImage* image = nullptr;
        EXPECT_EQ(core_.CreateImageWithPitch(format, true, c.pitch, &image), c.hr) << c.pitch;
        // Refused pitches leave image null, and the loop skips them.
        if (!image) continue;
        EXPECT_EQ(image->GetPitch(), c.expectedPitch);
        EXPECT_EQ(image->GetDataSize(), static_cast<DWORD>(c.expectedPitch * 3));
        // Writing the full data size into both planes shows that each plane holds pitch times
        // height bytes.
        memset(image->GetData(), 0x11, image->GetDataSize());
        memset(image->GetKeyData(), 0x22, image->GetDataSize());
        image->Release();
    }
    format->Release();
}

TEST_F(TestbedCoreTest, UnusableFormatsMakeNoImage)
{
    // Zero width, negative height and bit counts of 12 and 0 are each refused. The refusal clears
    // the preset non-null out-parameter, and a null format is refused as well.
    const TestbedFormatDesc cases[] = {
        TestbedFormat(0, 480, kYuy2, 16),
        TestbedFormat(720, -1, kYuy2, 16),
        TestbedFormat(720, 480, kYuy2, 12),
        TestbedFormat(720, 480, kYuy2, 0),
    };
    for (const TestbedFormatDesc& desc : cases) {
        IVrxFormat* format = MakeFormat(desc);
        IVrxImage* image = reinterpret_cast<IVrxImage*>(1);
        EXPECT_EQ(main_->CreateImage(format, 1, &image), E_INVALIDARG);
        EXPECT_EQ(image, nullptr);
        format->Release();
    }
    IVrxImage* image = nullptr;
    EXPECT_EQ(main_->CreateImage(nullptr, 1, &image), E_INVALIDARG);
}

TEST_F(TestbedCoreTest, LiveFormatCarriesTheActiveRectangleAndFourcc)
{
    IVrxFormat* format = MakeFormat(TestbedFormat(720, 486, kArgb, 32));
    IVrxImage* image = nullptr;
    ASSERT_EQ(main_->CreateImage(format, 1, &image), S_OK);
    format->Release();

    // GetFormat hands out the image's own format. Changing it changes what the image reports, even
    // after the format is released.
    IVrxFormat* live = nullptr;
    ASSERT_EQ(image->GetFormat(&live), S_OK);
    live->SetRect(0, 3, 720, 483);
    live->SetFourCC(kBgra);
    live->Release();
    RECT rect = {};
    image->GetRect(&rect);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.bottom, 483);
    EXPECT_EQ(image->GetFourCC(), kBgra);

    // SetFormat: the image takes the clone, which the caller may release.
    ASSERT_EQ(image->GetFormat(&live), S_OK);
    IVrxFormat* clone = nullptr;
    ASSERT_EQ(live->Clone(&clone), S_OK);
    live->Release();
    clone->SetRect(40, 2, 680, 482);
    EXPECT_EQ(image->SetFormat(clone, 0), S_OK);
    clone->Release();
    image->GetRect(&rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.right, 680);

    // A format of another size or depth does not fit the pixels.
    IVrxFormat* other = MakeFormat(TestbedFormat(640, 480, kArgb, 32));
    EXPECT_EQ(image->SetFormat(other, 0), E_INVALIDARG);
    other->SetSize(720, 486);
    other->SetBitCount(64);
    EXPECT_EQ(image->SetFormat(other, 0), E_INVALIDARG);
    other->Release();
    image->GetRect(&rect);
    EXPECT_EQ(rect.left, 40);
    image->Release();
}

TEST_F(TestbedCoreTest, FormatGettersSettersAndIndependentClones)
{
    TestbedFormatDesc desc = TestbedFormat(720, 486, kYuy2, 16);
    // The rate 30000/1001 and scan type 1 are read back unchanged before any setter runs.
    desc.rateNum = 30000;
    desc.rateDen = 1001;
    desc.scanType = 1;
    IVrxFormat* format = MakeFormat(desc);

    Rational rate = {};
    EXPECT_EQ(format->GetRate(&rate), S_OK);
    EXPECT_EQ(rate.num, 30000);
    EXPECT_EQ(rate.den, 1001);
    EXPECT_EQ(format->GetScanType(), 1);

    format->SetSize(1920, 1080);
    format->SetRect(1, 2, 3, 4);
    format->SetAspect(4, 3);
    format->SetScanType(2);
    format->SetFourCC(kArgb);
    format->SetBitCount(32);
    SIZE size = {};
    EXPECT_EQ(format->GetSize(&size), &size);
    EXPECT_EQ(size.cx, 1920);
    EXPECT_EQ(size.cy, 1080);
    RECT rect = {};
    EXPECT_EQ(format->GetRect(&rect), &rect);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
    int aspect[2] = {};
    EXPECT_EQ(format->GetAspect(aspect), aspect);
    EXPECT_EQ(aspect[0], 4);
    EXPECT_EQ(aspect[1], 3);
    EXPECT_EQ(format->GetScanType(), 2);

    // The clone copies every field at the time of Clone. Later changes to either one do not reach
    // the other, so the clone keeps right edge 3 while the original's rectangle is cleared.
    IVrxFormat* clone = nullptr;
    ASSERT_EQ(format->Clone(&clone), S_OK);
    EXPECT_NE(clone, format);
    clone->SetSize(16, 8);
    clone->SetAspect(1, 1);
    format->SetRect(0, 0, 0, 0);
    format->GetSize(&size);
    EXPECT_EQ(size.cx, 1920);
    clone->GetRect(&rect);
    EXPECT_EQ(rect.right, 3);
    clone->GetAspect(aspect);
    EXPECT_EQ(aspect[0], 1);

    // FourCC and bit count have no getters: they show in an image of the clone.
    clone->SetRect(0, 0, 16, 8);
    IVrxImage* image = nullptr;
    ASSERT_EQ(main_->CreateImage(clone, 1, &image), S_OK);
    EXPECT_EQ(image->GetFourCC(), kArgb);
    EXPECT_EQ(image->GetBitCount(), 32);
    EXPECT_EQ(image->GetWidth(), 16);
    image->Release();
    clone->Release();
    format->Release();
    // Clone leaves its own entry in the call log.
    EXPECT_TRUE(Logged(core_.CallLog(), "Clone"));
}

TEST_F(TestbedCoreTest, AuxiliaryBufferHasItsSizeAndStartsNonZero)
{
    IVrxBuffer* buffer = nullptr;
    // An odd size, 4099, checks that the buffer is not rounded. Both ends hold the 0xA5 starting
    // byte, and the whole size can be written.
    ASSERT_EQ(core_.CreateBuffer(4099, &buffer), S_OK);
    EXPECT_EQ(buffer->GetSize(), 4099u);
    BYTE* data = buffer->GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 0xA5);
    EXPECT_EQ(data[4098], 0xA5);
    memset(data, 0, buffer->GetSize());
    // The buffer stays counted until its Release, which brings the count back to zero.
    EXPECT_EQ(core_.LiveObjects(TestbedKindBuffer), 1);
    buffer->Release();
    EXPECT_EQ(core_.LiveObjects(TestbedKindBuffer), 0);
}

}  // namespace
