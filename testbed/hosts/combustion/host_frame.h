// A frame as combustion hands it to a frame-buffer plug-in: the image record
// and its pixel block (R, G, B, A bytes, top row first, rows back to back).
// The record sits at the start of a larger block of canary bytes, so a test
// can prove that the plug-in wrote nothing into it.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_buffer_interface.h"

class HostFrame {
public:
    static constexpr uint8_t kCanary = 0xC5;

    HostFrame(int width, int height);

    FrameBufferImage* record() { return reinterpret_cast<FrameBufferImage*>(m_record.data()); }
    uint8_t* pixels() { return m_pixels.data(); }
    const std::vector<uint8_t>& pixelBytes() const { return m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // A test card: colour bars over the top two thirds, a grey ramp below,
    // a box that moves with `phase`; alpha bytes vary so that a plug-in that
    // copied them would show.
    void FillTestCard(int phase);
    // Every pixel the same R, G, B (and alpha).
    void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF);

    // Writes the record's size and pixel pointer anew, as a host with a bad
    // record might (the pixel block stays as it is).
    void RewriteRecord(int width, int height, void* pixels);

    // True when the record and its canary bytes are as the host wrote them.
    bool RecordIntact() const;

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_record;  // the 20-byte record, then canary bytes
    std::vector<uint8_t> m_recordAsWritten;
};
