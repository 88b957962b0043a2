#include "support/SeveralEncoders.h"

#include "support/StreamDrain.h"

EncoderPtys::EncoderPtys(std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index)
        m_ptys.push_back(std::make_unique<PtyPair>());
}

bool EncoderPtys::AreOpen() const
{
    for (const auto& pty : m_ptys)
        if (!pty->IsOpen())
            return false;
    return true;
}

wxString JoinPortNames(const std::vector<std::string>& names)
{
    wxString list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ";") + wxString::FromUTF8(name);
    return list;
}

std::string OneEncoderBytes(LinkSettings settings, const wxString& ps, const wxString& rt)
{
    PtyPair pty;
    settings.portName = pty.SlavePath();
    EncoderLink link;
    link.Configure(settings);
    StreamDrain drain(pty);
    link.Send(ps, rt);
    return drain.Finish();
}
