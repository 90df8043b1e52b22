// The fixture of taviron_fixture.h.
#include "taviron_fixture.h"

#include "sim/com_map.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// tcpPort 0 lets the simulator choose its port, which Connect reads back from sim->tcpPort(). The
// COM mapping written into the program folder ties number 5 to the simulator's pseudo-terminal,
// which is why Connect can name COM5.
void TavironTest::SetUp() {
    ASSERT_FALSE(folder.dir().empty());
    tavsim::SimConfig config;
    config.tcpPort = 0;
    config.serial = true;
    config.sensor.steppedClock = true;
    sim = std::make_unique<tavsim::SimSensor>(config);
    std::string error;
    ASSERT_TRUE(sim->start(&error)) << error;
    ASSERT_FALSE(tavsim::writeComPortMapping(folder.dir().string(), 5, sim->serialPath()).empty());
}

// sim stays null when an assertion in SetUp stopped it before the simulator was created, hence the
// check.
void TavironTest::TearDown() {
    if (sim) sim->stop();
}

std::vector<std::string> TavironTest::Connect(Transport transport) const {
    if (transport == Transport::Tcp)
        return {"--tcp", "127.0.0.1:" + std::to_string(sim->tcpPort())};
    return {"--port", "COM5"};
}

TavironRun TavironTest::Run(Transport transport, const std::vector<std::string> &args,
                            const std::vector<std::string> &env) {
    std::vector<std::string> all = Connect(transport);
    all.insert(all.end(), args.begin(), args.end());
    return RunTaviron(folder, all, env);
}

TavironRun TavironTest::RunAlone(const std::vector<std::string> &args,
                                 const std::vector<std::string> &env) {
    return RunTaviron(folder, args, env);
}

void TavironTest::StartLiveRows(TavironProcess &process, Transport transport, const fs::path &csv) {
    std::vector<std::string> args = Connect(transport);
    for (const char *a : {"live", "--csv"})
        args.push_back(a);
    args.push_back(csv.string());
    process.Start(folder.program(), args, folder.dir());
    // Polls every 10 ms, at most 500 times, so it gives up after about 5 s without failing;
    // callers check the row count themselves. A file not yet created reads as empty.
    for (int i = 0; i < 500 && Lines(ReadFile(csv)).size() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::vector<int> TavironTest::Orders() const {
    std::vector<int> orders;
    for (const tavsim::LogEntry &e : sim->requests())
        if (e.hex.size() >= 5) orders.push_back(std::stoi(e.hex.substr(3, 2), nullptr, 16));
    return orders;
}

fs::path TavironTest::WriteFile(const std::string &name, const std::string &text) const {
    const fs::path path = folder.dir() / name;
    // Binary mode keeps the text byte for byte, so \r\n line ends reach the file as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string TavironTest::ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TransportName(const ::testing::TestParamInfo<Transport> &info) {
    return info.param == Transport::Tcp ? "Tcp" : "Serial";
}

// getline drops each \n but keeps a \r, and a last line without \n still counts.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Binding to port 0 on loopback lets the system pick an unused port, which getsockname reads back.
// The socket is closed before returning, so the port is free only until something takes it; a
// failed bind or lookup gives 0.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length) != 0) {
        close(fd);
        return 0;
    }
    close(fd);
    return ntohs(a.sin_port);
}
