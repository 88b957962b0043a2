#include "encoder/PortCheck.h"

#include "platform/SerialPort.h"

PortProblem CheckEncoderPort(const wxString& portName)
{
    SerialPort port;
    if (!port.Open(portName.utf8_string()))
        return port.GetProblem();
    PortProblem problem = port.GetProblem();
    if (!port.IsTerminal())
        problem.kind = PortProblemKind::NotATerminal;
    return problem;
}
