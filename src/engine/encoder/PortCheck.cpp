#include "engine/encoder/PortCheck.h"

#include "engine/platform/EncoderAddress.h"
#include "engine/platform/NetworkPort.h"
#include "engine/platform/SerialPort.h"

PortProblem CheckEncoderPort(const wxString& portName)
{
    const std::string name = portName.utf8_string();
    if (ParseEncoderAddress(name).IsNetwork())
    {
        NetworkPort port;
        port.Open(name);
        return port.GetProblem();
    }
    SerialPort port;
    if (!port.Open(name))
        return port.GetProblem();
    PortProblem problem = port.GetProblem();
    if (!port.IsTerminal())
        problem.kind = PortProblemKind::NotATerminal;
    return problem;
}
