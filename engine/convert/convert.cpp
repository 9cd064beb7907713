// CConvert's life: the worker pool hold, the video processors and the cache
// of intermediate images.
#include "convert/convert.h"

#include "convert/com_ref.h"
#include "convert/field_dispatch.h"
#include "convert/worker_pool.h"
#include "loader/vrx_core_loader.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

// Each construction sets the global g_hasSse2 again from the processor's own answer, so every
// instance writes the same value that the kernel choices read.
CConvert::CConvert()
{
    StartWorkers();
    g_hasSse2 = static_cast<int>(CpuHasSse2());
}

CConvert::~CConvert()
{
    // The workers go first, so no job can still reach the images and processors that Close and the
    // lines below release.
    StopWorkers();
    Close();
    ReleaseImages();
    ReleaseAndClear(m_processor2);
    ReleaseAndClear(m_processor);
}

int CConvert::Start(int reopened)
{
    // A reopened device drops every cached image, the host copy included; with reopened 0 they are
    // kept for the next frame.
    if (reopened) ReleaseImages();
    return 1;
}

int CConvert::Stop() { return 1; }

void CConvert::ReleaseImages()
{
    ReleaseAndClear(m_source);
    ReleaseAndClear(m_evenWidth);
    ReleaseAndClear(m_yuy2);
    ReleaseAndClear(m_scaled);
}

// Unlike ReleaseImages, this keeps m_source, so OutputPixels' host copy outlives the
// intermediates.
void CConvert::ReleaseIntermediates()
{
    ReleaseAndClear(m_scaled);
    ReleaseAndClear(m_yuy2);
    ReleaseAndClear(m_evenWidth);
}

void CConvert::Close()
{
    ReleaseImages();
    // With no processor held, nothing more happens and the core engine is not let go; a second
    // Close returns here, so ReleaseCore runs once per processor made.
    if (!m_processor2 && !m_processor) return;
    ReleaseAndClear(m_processor2);
    ReleaseAndClear(m_processor);
    // The core engine may go now; a later Output loads it again.
    g_coreLoader.ReleaseCore();
}

HRESULT CConvert::CreateImage(IVrxFormat* format, int flag, IVrxImage** out)
{
    if (!out) return E_FAIL;
    // A cached member passed as out is released before the new image replaces it; after a failure
    // *out is null.
    ReleaseAndClear(*out);
    const HRESULT hr = g_coreLoader.CreateImage(format, flag, out);
    if (FAILED(hr)) *out = nullptr;  // whatever a failed call left there is not an image
    return hr;
}

void CConvert::SetMaxSize(int width, int height)
{
    m_maxWidth = width;
    m_maxHeight = height;
}

HRESULT CConvert::CreateVideoProcessor()
{
    // Once either processor is held it is reused until Close; no second one is made.
    if (m_processor2 || m_processor) return S_OK;
    HRESULT hr = ObtainInto(m_processor2, [](IVrxVideoProcessor2** out) {
        return g_coreLoader.CreateObject(".\\Convert", 507, &CLSID_VrxVideoProcessor2,
                                         reinterpret_cast<void**>(out));
    });
    if (SUCCEEDED(hr)) return hr;
    // ObtainInto leaves m_processor2 null on failure, so at most one of the two members is ever
    // set.
    return ObtainInto(m_processor, [](IVrxVideoProcessor** out) {
        return g_coreLoader.CreateObject(".\\Convert", 509, &CLSID_VrxVideoProcessor,
                                         reinterpret_cast<void**>(out));
    });
}

// Every later call goes to the first processor when it is held.
HRESULT CConvert::ProcessorConvert(IVrxImage* src, IVrxImage* dst)
{
    // This needs a successful CreateVideoProcessor first, so that one of the two members is set.
    return m_processor2 ? m_processor2->Convert(src, dst) : m_processor->Convert(src, dst);
}

HRESULT CConvert::ProcessorBlit(IVrxImage* src, const RECT* rect, IVrxImage* dst)
{
    return m_processor2 ? m_processor2->Blit(0, src, rect, dst) : m_processor->Blit(0, src, rect, dst);
}

HRESULT CConvert::ProcessorFill(DWORD value, IVrxImage* dst)
{
    return m_processor2 ? m_processor2->Fill(value, 0, dst) : m_processor->Fill(value, 0, dst);
}
