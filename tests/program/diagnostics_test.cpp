// The diagnostics of the comfort menu (option "8") against the simulated
// module: whole connections, one scripted key (or none) a keep-alive cycle,
// the screen and the module's side checked after, and the module's protocol
// checker held to an empty list on every path that is meant to be good.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/virtual_machine.h"
#include "include/diagnostics.h"
#include "include/vantaro.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/golden_screen.h"
#include "support/menu_script.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "support/virtual_pc.h"
#include "tools/text_file.h"

namespace {

const int ESC = 27;
const int UP[] = {0, 0x48};
const int PAGE_DOWN[] = {0, 0x51};

using testpc::NO_KEY;
using testpc::scriptedMenu;
using testpc::workArea;
std::vector<testpc::MenuCycle>& cycles = testpc::menuCycles;
std::size_t& nextCycle = testpc::nextMenuCycle;
int& lastResult = testpc::lastMenuResult;
bool (*const onScreen)(const std::string&) = testpc::onWorkArea;

class Diagnostics : public testpc::MenuScriptTest {
protected:
    int requestsOf(int title) {
        int n = 0;
        for (const auto& block : vpc->module().blocks())
            if (block.bytes.size() >= 3 && block.bytes[2] == title) n++;
        return n;
    }
};

sim::Config withFaults(const char* list) {
    sim::Config config;
    std::string error;
    EXPECT_TRUE(sim::parseFaultMemory(list, config.faultMemory, error)) << error;
    return config;
}

// The fields of one CSV line as RFC 4180 reads them: a quoted field may
// hold commas, and two quotes in it are one.
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            i++;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TEST_F(Diagnostics, KeyEightOpensThePanelAndEscapeGoesBackToTheOptions) {
    start();
    key('8', [] {
        testpc::expectTexts({{20, 12, "1. Leer memoria de aver\xA1" "as", pc::WHITE_ON_BROWN},
                             {20, 13, "2. Borrar memoria de aver\xA1" "as", pc::WHITE_ON_BROWN},
                             {20, 14, "3. Valores de medida", pc::WHITE_ON_BROWN}});
        EXPECT_TRUE(testpc::matchesGoldenScreen("diagnostics_panel"));
    });
    idle(3);
    key('9');  // no service: nothing happens
    key(ESC, [] { EXPECT_EQ(lastResult, 0); });
    key(NO_KEY, [] {
        EXPECT_TRUE(testpc::screenText(20, 12, "1. Realizar Back-Up desde CCM a fichero"));
        EXPECT_TRUE(testpc::screenText(20, 19, "8. Diagn\xA2stico: aver\xA1" "as, valores de medida..."));
        EXPECT_TRUE(testpc::matchesGoldenScreen("comfort_options_diagnostics"));
    });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    // Nothing was asked of the module but the keep-alive.
    EXPECT_EQ(requestsOf(0x07) + requestsOf(0x05) + requestsOf(0x29), 0);
}

TEST_F(Diagnostics, PageDownAtThePanelGoesBackAsQDoes) {
    start();
    key('8');
    keys(PAGE_DOWN);
    key(NO_KEY, [] { EXPECT_TRUE(testpc::screenText(20, 12, "1. Realizar Back-Up")); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
}

TEST_F(Diagnostics, AFaultReadShowsEveryFaultWithItsElaborationAndDescription) {
    {
        std::ofstream texts("faults.046");
        texts << "# a comment\n01331 M\xA2" "dulo de la puerta del conductor\n01134 Bocina de alarma\n";
    }
    start();
    loadDiagnosticsTexts();
    keys("81");
    key(NO_KEY, [] {
        testpc::expectTexts({
            {4, 12, "01331", pc::LIGHT_GREEN_ON_BROWN},
            {10, 12, "M\xA2" "dulo de la puerta del conductor", pc::WHITE_ON_BROWN},
            {10, 13, "49 Sin comunicaci\xA2n", pc::LIGHT_GREY_ON_BROWN},
            {4, 14, "00928", pc::LIGHT_GREEN_ON_BROWN},
            {10, 14, "sin descripci\xA2n", pc::WHITE_ON_BROWN},
            {10, 15, "30 Circuito abierto o cortocircuito a positivo", pc::LIGHT_GREY_ON_BROWN},
            {56, 15, " - intermitente", pc::YELLOW_ON_BROWN},
            {10, 17, "29 Cortocircuito a masa", pc::LIGHT_GREY_ON_BROWN},
            {5, 23, "3 aver\xA1" "as", pc::LIGHT_CYAN_ON_BROWN},
        });
        EXPECT_TRUE(testpc::matchesGoldenScreen("fault_list"));
    });
    key(ESC, [] { EXPECT_TRUE(onScreen("1. Leer memoria")); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(vpc->module().faultReads(), 1);
}

TEST_F(Diagnostics, AnEmptyMemoryIsToldAsNoFaults) {
    start(withFaults("none"));
    keys("81");
    key(NO_KEY, [] {
        EXPECT_TRUE(onScreen("No hay aver\xA1" "as memorizadas")) << workArea();
        EXPECT_TRUE(onScreen("0 aver\xA1" "as")) << workArea();
    });
    run();
}

TEST_F(Diagnostics, MoreFaultsThanTheAreaHoldsScroll) {
    start(withFaults("1:1,2:2,3:3,4:4,5:5,6:6,7:7,8:8,9:9,10:10,11:11,12:12"));
    keys("81");
    key(NO_KEY, [] {
        EXPECT_TRUE(testpc::screenText(4, 12, "00001"));
        EXPECT_TRUE(onScreen("12 aver\xA1" "as"));
    });
    keys(PAGE_DOWN);
    key(NO_KEY, [] { EXPECT_TRUE(testpc::screenText(4, 12, "00006")) << workArea(); });
    keys(PAGE_DOWN);  // no further than the last page
    key(NO_KEY, [] { EXPECT_TRUE(testpc::screenText(4, 12, "00008")) << workArea(); });
    keys(UP);
    key(NO_KEY, [] { EXPECT_TRUE(testpc::screenText(4, 12, "00007")) << workArea(); });
    run();
    EXPECT_EQ(vpc->module().faultReads(), 1);  // scrolling reads nothing again
}

TEST_F(Diagnostics, AClearLeavesTheFaultsStillPresentAndSaysSo) {
    start();
    keys("82");
    key(NO_KEY, [] { EXPECT_TRUE(onScreen("\xA8" "Borrar la memoria de aver\xA1" "as? (s/n)")); });
    key('s');
    key(NO_KEY, [] {
        EXPECT_TRUE(onScreen("Memoria borrada: queda 1, sigue presente")) << workArea();
        EXPECT_TRUE(testpc::screenText(4, 12, "01134")) << workArea();
        EXPECT_FALSE(onScreen("01331"));
    });
    run();
    EXPECT_EQ(vpc->module().faultClears(), 1);
    EXPECT_EQ(vpc->module().faultReads(), 1);  // read again after the clear
    ASSERT_EQ(vpc->module().faultMemory().size(), 1u);
    EXPECT_EQ(vpc->module().faultMemory()[0].code, 1134);
}

// Every text that counts agrees with its number, one as well as many.
TEST_F(Diagnostics, CountingTextsAgreeWithTheirNumber) {
    std::string many;
    for (int k = 1; k <= MAX_FAULTS + 1; k++) many += (k > 1 ? "," : "") + std::to_string(k) + ":1";
    sim::Config one;
    one.actuators = {928};
    const struct {
        sim::Config config;
        const char* keys;
        const char* told;
    } cases[] = {
        {withFaults(many.c_str()), "81", "y 1 m\xA0s que no cabe en la lista"},
        {withFaults("1:1,2:2"), "82s", "Memoria borrada: quedan 2, siguen presentes"},
        {one, "84s ", "Fin de la secuencia: 1 actuador probado"},
        // Each cycle of the view records a reading; the second "R" stops first.
        {sim::Config(), "83R", "Grabando en med0001.csv: 2 lecturas (R para parar)"},
        {sim::Config(), "83RR", "Grabado en med0001.csv: 1 lectura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        fresh();
        start(c.config);
        keys(c.keys);
        key(NO_KEY, [&] { EXPECT_TRUE(onScreen(c.told)) << workArea(); });
        run();
        closeRecording();  // the script ended the link with the view recording
        pc::delay(10);     // the close, on the virtual disk
        std::remove("med0001.csv");
    }
}

TEST_F(Diagnostics, AnyOtherAnswerThanSClearsNothing) {
    start();
    keys("82n");
    key(NO_KEY, [] { EXPECT_TRUE(onScreen("No se ha borrado nada")); });
    key('x', [] { EXPECT_TRUE(onScreen("1. Leer memoria")); });
    run();
    EXPECT_EQ(vpc->module().faultClears(), 0);
    EXPECT_EQ(vpc->module().faultMemory().size(), 3u);
}

TEST_F(Diagnostics, ARefusedServiceIsToldAndNothingIsClaimed) {
    struct Case {
        int title;
        const char* keys;
        const char* told;
    } cases[] = {
        {0x07, "81", "El m\xA2" "dulo no ofrece la lectura de aver\xA1" "as"},
        {0x05, "82s", "El m\xA2" "dulo no acepta el borrado: no se ha borrado nada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fresh();
        sim::Config config;
        config.faults.refuseTitle = c.title;
        start(config);
        keys(c.keys);
        key(NO_KEY, [&] { EXPECT_TRUE(onScreen(c.told)) << workArea(); });
        run();
        EXPECT_EQ(vpc->module().faultMemory().size(), 3u);
        EXPECT_FALSE(onScreen("Memoria borrada"));
    }
}

TEST_F(Diagnostics, ADamagedFaultAnswerIsNeverShownAsAFault) {
    // Five faults: two blocks; the second one damaged.
    sim::Config config = withFaults("1:1,2:2,3:3,4:4,5:5");
    config.faults.damagedFaultBlock = 1;
    start(config);
    checkProtocol = false;  // the program drains the line after the damage
    keys("81");
    key(NO_KEY, [] {
        EXPECT_TRUE(onScreen("Respuesta da\xA4" "ada del m\xA2" "dulo: no se muestra")) << workArea();
        EXPECT_FALSE(onScreen("00001"));
    });
    key('x');
    keys("81");  // read again: the link is in step and the memory comes whole
    key(NO_KEY, [] { EXPECT_TRUE(onScreen("5 aver\xA1" "as")) << workArea(); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
}

TEST_F(Diagnostics, SilenceInTheMiddleOfAFaultReadEndsWithTheLostLinkPanel) {
    sim::Config config = withFaults("1:1,2:2,3:3,4:4,5:5");
    config.faults.silentInFaults = 1;
    start(config);
    checkProtocol = false;
    keys("81");
    key(NO_KEY);
    run();
    EXPECT_EQ(nextCycle, 2u);
    EXPECT_EQ(lastResult, -1);
    EXPECT_EQ(connectionEnd, CONNECTION_LOST);
}

// A module that falls silent in place of a service's answer ends the
// connection with the lost-link panel, from every panel; a recording in
// progress is closed with the lines it had.
TEST_F(Diagnostics, SilenceInEveryPanelEndsWithTheLostLinkPanel) {
    const struct {
        int title;
        long request;
        const char* keys;
    } cases[] = {
        {0x29, 3, "83R"}, {0x05, 0, "82s"}, {0x04, 1, "84s "}, {0x21, 0, "8501\r"}, {0x22, 0, "8501\r3\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        sim::Config config;
        config.faults.silentInTitle = c.title;
        config.faults.silentInRequest = c.request;
        start(config);
        checkProtocol = false;
        keys(c.keys);
        idle(10);
        run();
        EXPECT_EQ(lastResult, -1);
        EXPECT_EQ(connectionEnd, CONNECTION_LOST);
        EXPECT_LT(nextCycle, cycles.size());  // it ended there, not at the script's end
        if (c.title == 0x29) {
            pc::delay(10);  // the close, on the virtual disk
            const std::string csv = tools::readFile("med0001.csv");
            EXPECT_FALSE(recordingOpen());
            // The reads of 'R' and the next cycle recorded; the fourth never came.
            EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 4) << csv;
            std::remove("med0001.csv");
        }
    }
}

/* ---- measuring values --------------------------------------------------- */

TEST_F(Diagnostics, MeasuringValuesAreReadOneGroupACycleInPlaceOfTheAcknowledge) {
    start();
    keys("83");
    idle(20, [] {
        testpc::expectTexts({{4, 10, "Grupo 001", pc::LIGHT_CYAN_ON_BROWN},
                             {4, 14, "2 Campo 2", pc::WHITE_ON_BROWN},
                             {6, 17, "            21.0 \xF8" "C", pc::LIGHT_GREEN_ON_BROWN},
                             {6, 19, "             0.0 km/h", pc::LIGHT_GREEN_ON_BROWN}});
        EXPECT_TRUE(onScreen("lecturas/s")) << workArea();
    });
    run();
    // 21 group reads for 21 cycles in the view, and no acknowledge of the
    // program's in between them.
    EXPECT_EQ(vpc->module().groupReads(), 21);
    const auto& blocks = vpc->module().blocks();
    int acksAfterFirstRead = 0;
    bool reading = false;
    for (const auto& b : blocks) {
        if (b.bytes[2] == 0x29) reading = true;
        else if (reading && b.bytes[2] == TITLE_ACK) acksAfterFirstRead++;
    }
    EXPECT_EQ(acksAfterFirstRead, 0);
}

TEST_F(Diagnostics, GroupsAreChosenByNumberOrStepAndUnknownOnesAreTold) {
    start();
    keys("83");
    keys("003\r");
    idle(2, [] {
        EXPECT_TRUE(testpc::screenText(4, 10, "Grupo 003")) << workArea();
        EXPECT_TRUE(onScreen("F=99 a=12 b=34")) << workArea();  // no formula 99: raw
        EXPECT_TRUE(onScreen("FRIO")) << workArea();
    });
    // A group past 255 is told, and stays told over the readings until a key.
    keys("256\r");
    idle(3, [] {
        EXPECT_TRUE(onScreen("El grupo va de 000 a 255")) << workArea();
        EXPECT_TRUE(testpc::screenText(4, 10, "Grupo 003")) << workArea();
        EXPECT_TRUE(onScreen("FRIO")) << workArea();
        EXPECT_FALSE(onScreen("INTRO: 256"));
    });
    key('+');
    idle(2, [] {
        EXPECT_TRUE(onScreen("Grupo 004 vac\xA1o")) << workArea();
        EXPECT_FALSE(onScreen("El grupo va de"));
    });
    keys("200\r");
    idle(2, [] {
        EXPECT_TRUE(onScreen("El m\xA2" "dulo no tiene el grupo 200")) << workArea();
        EXPECT_FALSE(onScreen("Campo 1"));
    });
    keys(UP);
    idle(1, [] { EXPECT_TRUE(testpc::screenText(4, 10, "Grupo 201")); });
    key(ESC, [] { EXPECT_TRUE(onScreen("3. Valores de medida")); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
}

TEST_F(Diagnostics, ADamagedGroupAnswerIsNeverShownAsAValue) {
    sim::Config config;
    config.faults.damagedGroupBlock = 3;
    start(config);
    checkProtocol = false;
    keys("83");
    idle(2);
    key(NO_KEY, [] {
        EXPECT_TRUE(onScreen("Respuesta da\xA4" "ada del grupo 001: no se muestra")) << workArea();
        EXPECT_FALSE(onScreen("Campo 1"));
    });
    // The values come back at once; the notice stays a moment, long enough to be read.
    idle(3, [] {
        EXPECT_TRUE(onScreen("Campo 1")) << workArea();
        EXPECT_TRUE(onScreen("Respuesta da\xA4" "ada del grupo 001")) << workArea();
    });
    idle(15, [] { EXPECT_FALSE(onScreen("Respuesta da\xA4" "ada")) << workArea(); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
}

TEST_F(Diagnostics, AHeaderAndBodyModuleShowsTheSameValues) {
    sim::Config config;
    config.groupHeader = true;
    start(config);
    keys("83");
    idle(3, [] {
        EXPECT_TRUE(onScreen("21.0 \xF8" "C")) << workArea();
        EXPECT_TRUE(onScreen("km/h")) << workArea();
    });
    run();
}

TEST_F(Diagnostics, TheRecordingIsCompleteAndNeverOverwritesAFile) {
    { std::ofstream("med0001.csv", std::ios::binary) << "someone else's\n"; }
    start();
    keys("83");
    key('R', [] { EXPECT_TRUE(onScreen("Grabando en med0002.csv")) << workArea(); });
    idle(9);
    key('R', [] { EXPECT_TRUE(onScreen("Grabado en med0002.csv: 10 lecturas")) << workArea(); });
    run();
    EXPECT_EQ(tools::readFile("med0001.csv"), "someone else's\n");
    std::istringstream csv(tools::readFile("med0002.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "ms,group,field,formula,a,b,value,unit");
    int rows = 0;
    long lastMs = -1;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = csvFields(line);
        ASSERT_EQ(f.size(), 8u) << line;
        const long ms = std::stol(f[0]);
        EXPECT_GE(ms, lastMs);
        lastMs = ms;
        EXPECT_EQ(f[1], "1");
        EXPECT_EQ(f[2], std::to_string(rows % 4 + 1));
        if (f[2] == "3") {
            EXPECT_EQ(f[6], "21.0");
            EXPECT_EQ(f[7], "\xC2\xB0" "C");  // UTF-8 in the file
        }
        rows++;
    }
    EXPECT_EQ(rows, 10 * 4);
}

TEST_F(Diagnostics, ARecordedValueWithACommaOrAQuoteStaysOneField) {
    // Formula 17 shows two characters of the module's, a comma or a quote too.
    const tGroupReading reading = {3, 3, {{17, ',', '"'}, {17, '"', '"'}, {6, 100, 141}}};
    tMeasureValue values[3];
    for (int k = 0; k < 3; k++) decodeMeasure(reading.field[k], &values[k]);
    char name[RECORDING_NAME_CHARS + 1];
    ASSERT_TRUE(openRecording(name));
    ASSERT_TRUE(recordReading(41012, reading, values));
    ASSERT_TRUE(closeRecording());
    pc::delay(100);  // the disk's work, on the virtual clock
    std::istringstream csv(tools::readFile(name));
    std::string line;
    std::getline(csv, line);
    const std::vector<std::vector<std::string>> expected = {
        {"41012", "3", "1", "17", "44", "34", ",\"", ""},
        {"41012", "3", "2", "17", "34", "34", "\"\"", ""},
        {"41012", "3", "3", "6", "100", "141", "14.10", "V"},
    };
    for (const auto& row : expected) {
        ASSERT_TRUE(std::getline(csv, line));
        EXPECT_EQ(csvFields(line), row) << line;
    }
    EXPECT_FALSE(std::getline(csv, line)) << line;
}

#ifndef _WIN32  // a current directory removed, as POSIX allows
TEST_F(Diagnostics, ARecordingThatCannotBeMadeIsTold) {
    // A current directory that is gone: no file can be made in it.
    ASSERT_EQ(mkdir("gone", 0700), 0);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir("../gone"), 0);
    start();
    keys("83");
    key('R', [] { EXPECT_TRUE(onScreen("No se pudo grabar med0001.csv: ")) << workArea(); });
    idle(2, [] { EXPECT_TRUE(onScreen("Campo 1")); });  // the view goes on
    run();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

// A disk that stops taking the recording's lines part way (here a file size
// limit, as a full disk would): the failure is told, the recording stops,
// the view goes on, and what reached the file is whole lines but the last.
TEST_F(Diagnostics, ARecordingWhoseWritesFailIsToldAndStops) {
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 1000;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    start();
    keys("83R");
    idle(30, [] {
        EXPECT_TRUE(onScreen("No se pudo grabar med0001.csv: fichero demasiado grande")) << workArea();
        EXPECT_TRUE(onScreen("Campo 1")) << workArea();  // the view goes on
    });
    run();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    const std::string text = tools::readFile("med0001.csv");
    EXPECT_EQ(text.size(), 1000u);
    std::istringstream csv(text.substr(0, text.rfind('\n') + 1));
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) EXPECT_EQ(csvFields(line).size(), 8u) << line;
}
#endif

TEST_F(Diagnostics, TheMeasuringViewLooksAsItShould) {
    start();
    keys("83");
    idle(40, [] { EXPECT_TRUE(testpc::matchesGoldenScreen("measuring_values")); });
    run();
}

}  // namespace

namespace {

// A request sent at once after the module's block, without the pause of
// the acknowledge it stands for: a group read, a fault read, a fault clear.
int hurriedTitle = 0;
int hurriedRequest(tEcuData) {
    sendBuffer[0] = hurriedTitle == 0x29 ? 4 : 3;
    sendBuffer[1] = 0;
    sendBuffer[2] = (unsigned char)hurriedTitle;
    sendBuffer[3] = 1;
    sendCommand();
    readBlock(nullptr, 0, 0xE7);
    return -1;
}

TEST_F(Diagnostics, TheCheckerHoldsEachRequestToTheAcknowledgesPause) {
    const struct {
        int title;
        const char* told;
    } cases[] = {
        {0x29, "before a group read in place of an acknowledge"},
        {0x07, "before a fault read in place of an acknowledge"},
        {0x05, "before a fault clear in place of an acknowledge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        fresh();
        start();
        checkProtocol = false;
        hurriedTitle = c.title;
        initECU(COMFORT_ADDRESS, pc::loginCode(), hurriedRequest);
        ASSERT_EQ(requestsOf(c.title), 1);
        bool told = false;
        for (const auto& d : vpc->module().deviations()) told |= d.what.find(c.told) != std::string::npos;
        EXPECT_TRUE(told);
    }
}

}  // namespace
