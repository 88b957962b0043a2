#pragma once

#include <optional>

#include <wx/string.h>

#include "encoder/EncoderProtocol.h"
#include "encoder/PiraCommands.h"
#include "encoder/RdsCharset.h"
#include "encoder/RdsDelay.h"
#include "encoder/SendOutcome.h"
#include "platform/PortProblem.h"

// What a send needs to know besides the texts: which port, which protocol, the PS delay and
// mode, and the character set. Typed: no list positions, no label texts.
struct LinkSettings
{
    wxString portName;
    std::optional<EncoderProtocol> protocol = EncoderProtocol::PcsElectronics;  // none: no send
    std::optional<RdsDelay> delay = RdsDelay::FromSeconds(1);
    bool split = true;  // the PS word by word; false: it scrolls
    TextCharset charset = TextCharset::Latin1;
};

// Everything between the operator's texts and the encoder: the port, the protocol, the PS
// delay and mode, and PIRA's memory of what the encoder was last told. Each Send is one whole
// transmission that returns how it went and shows nothing; the window decides what to say.
class EncoderLink
{
public:
    void Configure(const LinkSettings& settings);
    void SetPortName(const wxString& portName) { m_portName = portName; }
    void SetProtocol(std::optional<EncoderProtocol> protocol) { m_protocol = protocol; }
    void SetDelay(std::optional<RdsDelay> delay) { m_delay = delay; }
    void SetSplit(bool split) { m_split = split; }
    void SetCharset(TextCharset charset) { m_charset = charset; }
    // RadioText Plus over PIRA: with it on, each PIRA send tags its RT or says that no item
    // runs (PiraCommands.h); PCS-Electronics frames have no place for it.
    void SetRtPlus(bool rtPlus) { m_rtPlus = rtPlus; }

    TextCharset GetCharset() const { return m_charset; }

    // True when the port can be opened exclusively right now and is a terminal line: a plain
    // file or a folder would open, "connect", and then fail every send.
    bool CanOpenPort() const;
    // The same check, saying why not: kind None when the port would do.
    PortProblem CheckPort() const;

    // Sends the PS and the RT in the chosen protocol; NothingToSend when none is chosen. The
    // one place where the protocol is chosen. rtTags: the RT+ items of an RT that is a fed
    // title; nothing for any other RT.
    SendOutcome Send(const wxString& ps, const wxString& rt,
                     const std::optional<RtPlusTags>& rtTags = std::nullopt);

    // One transmission in a given protocol, whatever protocol is chosen. After a failed one
    // the PIRA cache is forgotten: the encoder may have restarted meanwhile and lost its PS
    // mode and label period, so the next send that goes out tells it again.
    SendOutcome SendPcsElectronics(const wxString& ps, const wxString& rt);
    SendOutcome SendPira(const wxString& ps, const wxString& rt,
                         const std::optional<RtPlusTags>& rtTags = std::nullopt);

    // Why the last send's port would not open or take its settings; kind None when it did, or
    // when that send opened nothing (NothingToSend).
    const PortProblem& GetLastSendProblem() const { return m_lastSendProblem; }

    // Kept for the whole run, across connections and protocol changes.
    const PiraCache& GetPiraCache() const { return m_piraCache; }

private:
    SendOutcome ForgetCacheAfterFailure(SendOutcome outcome);

    wxString m_portName;
    std::optional<EncoderProtocol> m_protocol = EncoderProtocol::PcsElectronics;
    std::optional<RdsDelay> m_delay = RdsDelay::FromSeconds(1);
    bool m_split = true;
    TextCharset m_charset = TextCharset::Latin1;
    bool m_rtPlus = false;
    PiraCache m_piraCache;
    PortProblem m_lastSendProblem;
};
