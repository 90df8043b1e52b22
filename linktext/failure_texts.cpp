// The texts of the link's failure codes, the plausibility message, the firmware that is not
// this program's and the flood notice.
#include "linktext/linktext.h"

#include "base/state.h"

#include <cstdio>

namespace {

// Each pair is {German, English}, picked by the current language; the blank before each line break
// is the one MessageLines strips for a terminal.
const TextPair kTxtTimeout = {
    "TIMEOUT! \nKeine Daten erhalten! \nVerbindungsfehler! \nSpannungsversorgung und COM "
    "Einstellungen ueberpruefen. \nVerbindungsaufbau wiederholen!",
    "TIMEOUT! \nNo data received! \nCommunication error! \nCheck power supply and COM settings. "
    "\nTry to connect again!"};
const TextPair kTxtHeaderFrame = {"ACHTUNG! \nEmpfangener header frame ist ungueltig!",
                                  "ATTENTION! \nReceived header frame is incorrect!"};
const TextPair kTxtDataFrame = {"ACHTUNG! \nEmpfangener Daten frame ist ungueltig!",
                                "ATTENTION! \nReceived data frame is incorrect!"};
const TextPair kTxtInvalidOrder = {"Ungueltiger Befehl! \nPC und Sensor-Software ueberpruefen!",
                                   "Invalid order number! \nVerify PC and sensor software!"};
const TextPair kTxtLineError = {"Verbindungsfehler! \nEventuell Baudrate reduzieren!",
                                "Communication error! \nYou may have to reduce baudrate!"};
// The %d takes the sensor's error number, filled in by LinkFailureText.
const TextPair kTxtSensorError = {"Sensor meldet Fehler %d! \nPC und Sensor-Software ueberpruefen!",
                                  "Sensor reports error %d! \nVerify PC and sensor software!"};
const TextPair kTxtServerClosed = {"Server hat Verbindung beendet!",
                                   "Server has closed connection!"};
const TextPair kTxtLineGone = {"Serielle Verbindung unterbrochen!", "Serial connection lost!"};
// The command line reads this advice as it stands; the window appends kTxtThenTryToConnect to it.
const TextPair kTxtLineGoneAdvice = {"Geraet entfernt - Adapter wieder einstecken",
                                     "the device went away - plug the adapter back in"};
// What the window adds to that advice: its button.
const TextPair kTxtThenTryToConnect = {", dann VERBINDEN", ", then TRY TO CONNECT"};
// Ends in its own line feed, so a caller can write it as a whole line.
const TextPair kTxtFlood = {
    "Server sendet mehr Daten als angefordert; sie werden verworfen (bisher %llu Bytes).\n",
    "Server sends more data than asked for; they are dropped (%llu bytes so far).\n"};

std::string OpenFailureText(const TextPair &error, const LinkFault &f, const TextPair &advice) {
    return ExplainedFailureText(Txt(error), f.where.c_str(), Txt(advice), f.systemText.c_str());
}

} // namespace

// Begins with a blank because PlausibilityText puts the sensor's number right before it;
// RejectedLine drops that blank.
const TextPair kTxtRamImplausible = {
    " Plausibilitaets-Check der Parameter im RAM fehlgeschlagen, wurden auf Voreinstellung "
    "gesetzt!",
    " Parameter in RAM did not pass plausibility check and were set to default value!"};
const TextPair kTxtEepromImplausible = {
    " Plausibilitaets-Check der Parameter im EEPROM fehlgeschlagen, wurden auf Voreinstellung "
    "gesetzt!\n\n",
    " Parameter from EEPROM did not pass plausibility check and were set to default value!\n\n"};

// ConnectSensor appends the sensor's firmware version after the closing blank.
const TextPair kTxtVersionMismatch = {
    "Sensor-Firmware und Scope-Version stimmen nicht ueberein! \nFirmware des verbundenen "
    "Sensors ist: ",
    "Sensor firmware and scope version do not match! \nFirmware of connected sensor is: "};

// Example: number 3 with the RAM text in English gives the popup title, a line feed, then "3
// Parameter in RAM did not pass ...".
std::string PlausibilityText(int number, const TextPair &message) {
    return std::string(Txt(kTitleInfo)) + "\n" + std::to_string(number) + Txt(message);
}

// Timeout breaks out of the switch to the closing return, so it and any code the switch does not
// list get the time-out text.
std::string LinkFailureText(const LinkFault &f, FailureReader reader) {
    switch (f.code) {
    case LinkError::None:
        return "";
    case LinkError::HeaderCrc:
        return Txt(kTxtHeaderFrame);
    case LinkError::DataCrc:
        return Txt(kTxtDataFrame);
    case LinkError::InvalidOrder:
        return Txt(kTxtInvalidOrder);
    case LinkError::LineError:
        return Txt(kTxtLineError);
    case LinkError::SensorError: {
        // snprintf truncates a text longer than 159 characters.
        char text[160];
        std::snprintf(text, sizeof text, Txt(kTxtSensorError), f.number);
        return text;
    }
    case LinkError::ServerClosed:
        return Txt(kTxtServerClosed);
    case LinkError::DeviceGone: {
        std::string advice = Txt(kTxtLineGoneAdvice);
        if (reader == FailureReader::Window) advice += Txt(kTxtThenTryToConnect);
        // A device that went away has no system text, so the advice alone stands for the reason.
        return ExplainedFailureText(Txt(kTxtLineGone), f.where.c_str(), advice.c_str(), "");
    }
    case LinkError::SensorRejected:
        return PlausibilityText(f.number, kTxtRamImplausible);
    // Open failures add where and why: the open error's text, the fault's place, the advice for
    // its reason and the system's text.
    case LinkError::SerialOpen:
        return OpenFailureText(SerialErrorText(f.number), f, ComReasonText(f.reason));
    case LinkError::TcpConnect:
        return OpenFailureText(TcpErrorText(f.number), f, TcpReasonText(f.reason));
    case LinkError::Timeout:
        break;
    }
    return Txt(kTxtTimeout);
}

std::string FailureStatusLine(const LinkFault &f) {
    // Any other failure code gives "TIMEOUT!", the same in both languages.
    return f.code == LinkError::SensorRejected ? RejectedLine(App.LanguageIndex) : "TIMEOUT!";
}

std::string RejectedLine(int language) {
    const std::string message = TxtIn(kTxtRamImplausible, language);
    // The RAM text starts with a blank; substr from the first non-blank removes it.
    return message.substr(message.find_first_not_of(' '));
}

std::string LinkFloodText(unsigned long long droppedBytes) {
    // Formatted from the current language's text with the byte count.
    char text[200];
    std::snprintf(text, sizeof text, Txt(kTxtFlood), droppedBytes);
    return text;
}
