// taviron's commands against the simulated sensor, over TCP and over a pseudo-terminal reached
// through the COM mapping: what each prints, what it leaves in the sensor and the frames it
// sends (the window program's, plus the read-backs that make a result sure).
#include "taviron_fixture.h"

#include <csignal>
#include <regex>

namespace {

using Sent = std::vector<int>;

// The plain English output of info, checked by both the first run and the run that overrides LANG
// with --lang en.
const std::string kIdentityEng =
    "Firmware: TAVIRON V1.0.3 2026-11-28\nSensor: TAVIRON PS-1\nSerial number: 4711\n";

// Parameters in the sensor's order (tolerance, bad count, outmode, edge), each narrowed to
// uint16_t.
tavsim::ParamSet Set(int tolerance, int badCount, int outmode, int edge) {
    return {uint16_t(tolerance), uint16_t(badCount), uint16_t(outmode), uint16_t(edge)};
}

// The plain output of get: one "NAME = value" line per parameter, in the same order as Set, each
// ending in \n.
std::string ParaLines(int tolerance, int badCount, int outmode, int edge) {
    return "STROKE TOLERANCE = " + std::to_string(tolerance) +
           "\nBAD CNT TO FAIL = " + std::to_string(badCount) +
           "\nDIGITAL OUTMODE = " + std::to_string(outmode) +
           "\nCNT STROKE EDGE = " + std::to_string(edge) + "\n";
}

} // namespace

// Every run here starts with orders 7 and 15, and info asks nothing more. A German LANG changes
// only the serial-number label, and --lang en overrides it. In JSON the connection is echoed as
// given on the command line, so it depends on the transport.
TEST_P(TavironOverEach, InfoSaysTheIdentityInEitherLanguageAndAsJson) {
    TavironRun run = Run({"info"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kIdentityEng);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Orders(), (Sent{7, 15}));

    run = Run({"info"}, {"LANG=de_DE.UTF-8"});
    EXPECT_EQ(run.out, "Firmware: TAVIRON V1.0.3 2026-11-28\nSensor: TAVIRON PS-1\n"
                       "Seriennummer: 4711\n");
    run = Run({"--lang", "en", "info"}, {"LANG=de_DE.UTF-8"});
    EXPECT_EQ(run.out, kIdentityEng);

    run = Run({"--json", "info"});
    EXPECT_EQ(run.code, 0);
    const std::string connection =
        GetParam() == Transport::Tcp ? "127.0.0.1:" + std::to_string(sim->tcpPort()) : "COM5";
    EXPECT_EQ(run.out, "{\"command\":\"info\",\"connection\":\"" + connection +
                           "\",\"firmware\":\"TAVIRON V1.0.3 2026-11-28\",\"name\":\"TAVIRON "
                           "PS-1\",\"serial\":4711,\"exit\":0}\n");
}

// get reads RAM with the program's order 2; from the EEPROM it loads the stored set (4, 2) and
// then writes the working set back (1), so the sensor runs on as before.
TEST_P(TavironOverEach, GetReadsRamOrTheEepromAndLeavesRamAsItWas) {
    // RAM and EEPROM hold different sets, so the output shows which one was read.
    sim->setRamParams(Set(60, 30, 1, 0));
    sim->setEepromParams(Set(70, 40, 0, 1));
    ClearOrders();
    TavironRun run = Run({"get"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, ParaLines(60, 30, 1, 0));
    EXPECT_EQ(Orders(), (Sent{7, 15, 2}));

    ClearOrders();
    run = Run({"get", "--from", "eeprom"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, ParaLines(70, 40, 0, 1));
    // The EEPROM read first reads RAM (2), then 4 and 2 load and read the stored set, and 1 writes
    // the RAM set back.
    EXPECT_EQ(Orders(), (Sent{7, 15, 2, 4, 2, 1}));
    EXPECT_EQ(sim->ramParams(), Set(60, 30, 1, 0)) << "RAM as before";
    EXPECT_EQ(sim->eeprom().params, Set(70, 40, 0, 1));

    // Only a part is searched, since the connection field differs by transport; with --lang de the
    // JSON keys stay English.
    run = Run({"--lang", "de", "--json", "get"});
    EXPECT_NE(run.out.find("\"from\":\"ram\",\"parameters\":{\"strokeTolerance\":60,"
                           "\"badCntToFail\":30,\"digitalOutmode\":1,\"cntStrokeEdge\":0}"),
              std::string::npos)
        << run.out;
}

TEST_P(TavironOverEach, SetWritesReadsBackAndSaysBoth) {
    sim->setRamParams(Set(60, 30, 1, 0));
    ClearOrders();
    // Named parameters change, the others keep what RAM holds.
    TavironRun run = Run({"set", "stroke-tolerance=75", "CNT STROKE EDGE=falling"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "                  written  read back\n"
                       "STROKE TOLERANCE       75         75\n"
                       "BAD CNT TO FAIL        30         30\n"
                       "DIGITAL OUTMODE         1          1\n"
                       "CNT STROKE EDGE         1          1\n");
    // Order 2 reads RAM to fill the unnamed parameters, 1 writes, and the last 2 reads back.
    EXPECT_EQ(Orders(), (Sent{7, 15, 2, 1, 2}));
    EXPECT_EQ(sim->ramParams(), Set(75, 30, 1, 1));

    // Into the EEPROM from a parameter file: stored (3), then the stored set read back (4, 2).
    const fs::path file = WriteFile("p.ini", "[GENERAL INFO]\r\nFILE TYPE: = \"Parameter File\"\r\n"
                                             "SCOPE VERSION: = \"TAVIRON Scope V1.0\"\r\n\r\n"
                                             "[PARAMETER]\r\nSTROKE TOLERANCE = 120\r\n"
                                             "BAD CNT TO FAIL = 9\r\nDIGITAL OUTMODE = 0\r\n"
                                             "CNT STROKE EDGE = 0\r\n");
    ClearOrders();
    // The file names all four parameters, so RAM is not read first. Order 1 writes them, which is
    // why RAM also ends as 120,9,0,0, then 3 stores and 4, 2 read back.
    run = Run({"set", "--to", "eeprom", "--file", file.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Orders(), (Sent{7, 15, 1, 3, 4, 2}));
    EXPECT_EQ(sim->eeprom().params, Set(120, 9, 0, 0));
    EXPECT_EQ(sim->ramParams(), Set(120, 9, 0, 0));

    // All four named, without the read-back: order 1 alone.
    ClearOrders();
    // Camel-case names; with all four named and --no-verify, neither a leading nor a trailing read
    // is needed.
    run = Run({"set", "--no-verify", "StrokeTolerance=5", "BadCntToFail=6", "DigitalOutmode=0",
               "CntStrokeEdge=0"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "                  written\nSTROKE TOLERANCE        5\n"
                       "BAD CNT TO FAIL         6\nDIGITAL OUTMODE         0\n"
                       "CNT STROKE EDGE         0\n");
    EXPECT_EQ(Orders(), (Sent{7, 15, 1}));
}

// diff: RAM, EEPROM (and a file) side by side, exit code 1 when they differ; RAM as before.
TEST_P(TavironOverEach, DiffTellsWhetherRamIsStored) {
    // Equal sets give exit 0 and no "differs" marks.
    sim->setRamParams(Set(60, 30, 1, 0));
    sim->setEepromParams(Set(60, 30, 1, 0));
    TavironRun run = Run({"diff"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "                  RAM  EEPROM\nSTROKE TOLERANCE   60      60\n"
                       "BAD CNT TO FAIL    30      30\nDIGITAL OUTMODE     1       1\n"
                       "CNT STROKE EDGE     0       0\n");

    // Only the EEPROM tolerance (50 against 60) and the file's edge (1 against 0) differ, so
    // exactly those two rows are marked and the exit is 1; German names replace two of the
    // parameter names.
    sim->setEepromParams(Set(50, 30, 1, 0));
    const fs::path file = WriteFile("p.ini", "[GENERAL INFO]\r\nFILE TYPE: = \"Parameter File\"\r\n"
                                             "SCOPE VERSION: = \"TAVIRON Scope V1.0\"\r\n\r\n"
                                             "[PARAMETER]\r\nSTROKE TOLERANCE = 60\r\n"
                                             "BAD CNT TO FAIL = 30\r\nDIGITAL OUTMODE = 1\r\n"
                                             "CNT STROKE EDGE = 1\r\n");
    ClearOrders();
    run = Run({"diff", "--file", file.string()}, {"LANG=de_DE.UTF-8"});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out, "                     RAM  EEPROM  DATEI\n"
                       "STANZHUB TOLERANZ     60      50     60  verschieden\n"
                       "FEHLER BIS SCHALTEN   30      30     30\n"
                       "DIGITAL OUTMODE        1       1      1\n"
                       "STANZHUB KANTE         0       0      1  verschieden\n");
    // The same orders as get --from eeprom, ending with 1 so RAM keeps 60,30,1,0.
    EXPECT_EQ(Orders(), (Sent{7, 15, 2, 4, 2, 1}));
    EXPECT_EQ(sim->ramParams(), Set(60, 30, 1, 0)) << "RAM as before";

    // Without the file only the EEPROM's tolerance of 50 differs.
    run = Run({"--json", "diff"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("\"differing\":[\"strokeTolerance\"],\"exit\":1}"), std::string::npos)
        << run.out;
}

TEST_P(TavironOverEach, SaveAndHwinfoWriteTheirFilesAndSayWhere) {
    sim->setRamParams(Set(60, 30, 1, 0));
    sim->setEepromParams(Set(70, 40, 0, 1));
    const fs::path para = folder.dir() / "para.ini";
    TavironRun run = Run({"save", "-o", para.string(), "--from", "eeprom"});
    EXPECT_EQ(run.code, 0) << run.err;
    // save prints just the path it wrote.
    EXPECT_EQ(run.out, para.string() + "\n");
    // The file holds the EEPROM values 70,40,0,1 with \r\n line ends and a trailing blank line,
    // while RAM keeps its own set.
    EXPECT_EQ(ReadFile(para), "[GENERAL INFO]\r\nFILE TYPE: = \"Parameter File\"\r\n"
                              "SCOPE VERSION: = \"TAVIRON Scope V1.0\"\r\n\r\n"
                              "[PARAMETER]\r\nSTROKE TOLERANCE = 70\r\nBAD CNT TO FAIL = 40\r\n"
                              "DIGITAL OUTMODE = 0\r\nCNT STROKE EDGE = 1\r\n\r\n");
    EXPECT_EQ(sim->ramParams(), Set(60, 30, 1, 0));

    const fs::path hw = folder.dir() / "hw.ini";
    ClearOrders();
    run = Run({"hwinfo", "-o", hw.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, hw.string() + "\n");
    // After the RAM read, hwinfo adds order 194; no EEPROM order is sent.
    EXPECT_EQ(Orders(), (Sent{7, 15, 2, 194}));
    // In the DATA line, "1267" is the serial number 4711 in hex.
    const std::string text = ReadFile(hw);
    // rfind from position 0 returning 0 checks that the text starts with this block.
    EXPECT_EQ(text.rfind("[GENERAL INFO]\r\nFILE TYPE: = \"Hardware Initial File\"\r\n"
                         "SCOPE VERSION: = \"TAVIRON Scope V1.0.0\"\r\n"
                         "FIRMWARE VERSION: = \"TAVIRON V1.0.3 2026-11-28\"\r\n",
                         0),
              0u)
        << text;
    // Word 0 of the sensor's block is 0x1234, word 1 its serial number.
    EXPECT_NE(text.find("DATA Line0001 = \"12341267a502"), std::string::npos) << text;
    // The parameter section carries the RAM values (60, 30), not the EEPROM's.
    EXPECT_NE(text.find("[PARAMETER]\r\nSTROKE TOLERANCE = 60\r\nBAD CNT TO FAIL = 30\r\n"),
              std::string::npos);
}

TEST_P(TavironOverEach, LiveWritesRowsWithTimeStamps) {
    // --count 3 gives a header and three rows, each one matched as: a time with milliseconds and a
    // UTC offset, seven numbers, and four 0/1 outputs; one order 8 is sent per row.
    TavironRun run = Run({"live", "--count", "3"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<std::string> rows = Lines(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out;
    EXPECT_EQ(rows[0], "time,cntPeriod,cntGap,cntStroke,lowerTolLimit,upperTolLimit,"
                       "badCntLower,badCntUpper,out0,out1,out2,out3");
    const std::regex plain(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d(,\d+){7}(,[01]){4})");
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(std::regex_match(rows[i], plain)) << rows[i];
    EXPECT_EQ(Orders(), (Sent{7, 15, 8, 8, 8}));

    // For a German spreadsheet, into a file.
    const fs::path csv = folder.dir() / "shift.csv";
    // excel-de switches the separator to ';' and the milliseconds' point to ','; with --csv
    // nothing goes to standard output, and --count 2 gives three lines.
    run = Run({"live", "--count", "2", "--csv", csv.string(), "--csv-style", "excel-de"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    rows = Lines(ReadFile(csv));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 20), "time;cntPeriod;cntGa");
    const std::regex excel(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d,\d{3}[+-]\d\d:\d\d(;\d+){7}(;[01]){4})");
    EXPECT_TRUE(std::regex_match(rows[1], excel)) << rows[1];

    // JSON lines; a press that stands still changes nothing, so --changes writes one row.
    sim->setPressRunning(false);
    run = Run({"--json", "live", "--count", "5", "--changes"});
    EXPECT_EQ(run.code, 0) << run.err;
    rows = Lines(run.out);
    ASSERT_EQ(rows.size(), 1u) << run.out;
    EXPECT_TRUE(std::regex_match(
        rows[0],
        std::regex(R"(\{"time":"[^"]+","cntPeriod":\d+,.*"out":\[[01],[01],[01],[01]\]\})")))
        << rows[0];
}

// Without --seconds or --count live runs until stopped: Ctrl-C (or TERM) ends it after the
// pass under way, with every row written whole and exit code 0.
TEST_F(TavironTest, LiveRunsUntilInterruptedAndEndsWithWholeRows) {
    const fs::path csv = folder.dir() / "shift.csv";
    // Each signal gets a fresh run, and the CSV is removed first so that rows from the previous
    // round are not counted.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::remove(csv);
        TavironProcess process;
        // Rows come in as the sensor answers; stop once a few are there.
        StartLiveRows(process, Transport::Tcp, csv);
        process.Signal(signal);
        EXPECT_EQ(process.Wait(30), 0) << process.err;
        const std::string rows = ReadFile(csv);
        EXPECT_GE(Lines(rows).size(), 4u);
        ASSERT_FALSE(rows.empty());
        // A final \n shows that the process did not stop in the middle of a row.
        EXPECT_EQ(rows.back(), '\n') << "the last row whole";
    }
}

// Each TavironOverEach test runs once over TCP and once over the serial line, named with
// TransportName's suffix.
INSTANTIATE_TEST_SUITE_P(Transports, TavironOverEach,
                         ::testing::Values(Transport::Tcp, Transport::Serial), TransportName);
