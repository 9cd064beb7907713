/*
 * Builds the pixel block and a canary-filled record block for one frame. It writes the image
 * record at the start of that block and keeps a copy, so RecordIntact can compare later.
 */
#include "host_frame.h"

#include <cstring>

namespace {
constexpr size_t kRecordBlock = 64;
}

HostFrame::HostFrame(int width, int height)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4),
      m_record(kRecordBlock, kCanary)
{
    RewriteRecord(width, height, m_pixels.empty() ? nullptr : m_pixels.data());
}

void HostFrame::RewriteRecord(int width, int height, void* pixels)
{
    FrameBufferImage image = {};
    image.width = width;
    image.height = height;
    image.reserved8 = 0x11111111;
    image.reserved12 = 0x22222222;
    image.pixels = pixels;
    std::memcpy(m_record.data(), &image, sizeof image);
    // The copy taken here is what RecordIntact compares, so each rewrite becomes the new expected
    // state.
    m_recordAsWritten = m_record;
}

void HostFrame::FillTestCard(int phase)
{
    static const uint8_t kBars[7][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191},
                                        {0, 191, 0},     {191, 0, 191}, {191, 0, 0},
                                        {0, 0, 191}};
    const int box = m_height / 6 > 0 ? m_height / 6 : 1;
    // The box is a sixth of the height and moves 8 pixels per phase, wrapping within the width.
    // For 720x486 at phase 12, the box is 81 and its left edge is 96 % 639 = 96.
    const int boxLeft = (phase * 8) % (m_width > box ? m_width - box : 1);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
            if (y < m_height * 2 / 3) {
                // x * 7 / width stays within 0 to 6 for any x below the width.
                const uint8_t* bar = kBars[x * 7 / m_width];
                p[0] = bar[0];
                p[1] = bar[1];
                p[2] = bar[2];
            } else {
                const uint8_t grey = static_cast<uint8_t>(x * 255 / (m_width > 1 ? m_width - 1 : 1));
                p[0] = p[1] = p[2] = grey;
            }
            if (y >= m_height - 2 * box && y < m_height - box && x >= boxLeft && x < boxLeft + box) {
                p[0] = 255;
                p[1] = 255;
                p[2] = 255;
            }
            // Alpha is x + y cut to a byte.
            p[3] = static_cast<uint8_t>(x + y);
        }
    }
}

void HostFrame::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = r;
        m_pixels[i + 1] = g;
        m_pixels[i + 2] = b;
        m_pixels[i + 3] = a;
    }
}

bool HostFrame::RecordIntact() const { return m_record == m_recordAsWritten; }
