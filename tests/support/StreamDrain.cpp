#include "support/StreamDrain.h"

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

StreamDrain::StreamDrain(PtyPair& pty) : m_pty(pty)
{
    m_reader = std::thread([this] {
        while (!m_stop)
            m_bytes += m_pty.ReadAvailable(20);
    });
}

StreamDrain::~StreamDrain()
{
    Finish();
}

std::string StreamDrain::Finish()
{
    m_stop = true;
    if (m_reader.joinable())
    {
        m_reader.join();
        m_bytes += m_pty.ReadAvailable(50);
    }
    return m_bytes;
}
