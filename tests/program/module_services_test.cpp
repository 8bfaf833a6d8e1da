// The services that change the comfort module or move something (keys "4"
// to "6" of the diagnostics panel) against the simulated module: whole
// connections, one scripted key (or none) a keep-alive cycle, the screen,
// the module's state and the files checked after, and the module's
// protocol checker held to an empty list on every path meant to be good.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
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
const int F3[] = {0, 0x3D};

using testpc::NO_KEY;
using testpc::scriptedMenu;
using testpc::workArea;
std::vector<testpc::MenuCycle>& cycles = testpc::menuCycles;
std::size_t& nextCycle = testpc::nextMenuCycle;
int& lastResult = testpc::lastMenuResult;
bool (*const onScreen)(const std::string&) = testpc::onWorkArea;

bool fileExists(const char* name) { return std::ifstream(name).good(); }

const sim::SimChannel* channelOf(sim::Module& m, int number) {
    for (const auto& c : m.channels())
        if (c.channel == number) return &c;
    return nullptr;
}

class ModuleServices : public testpc::MenuScriptTest {
public:
    pc::Micros runTimed() {
        const pc::Micros t0 = pc::eventClock().now();
        run();
        return pc::eventClock().now() - t0;
    }
    // A second connection in the same test, the program's state going on.
    void again() { testpc::clearMenuScript(); }
};

/* ---- output tests ------------------------------------------------------- */

TEST_F(ModuleServices, TheOutputTestsStepAndNameEveryActuator) {
    {
        std::ofstream texts("actuators.046");
        texts << "# actuators\n00928 Motor de cierre, puerta del conductor\n01134 Bocina de alarma\n";
    }
    start();
    loadDiagnosticsTexts();
    const std::vector<std::uint16_t> ids = sim::defaultActuators();
    key('8', [] { EXPECT_TRUE(onScreen("4. Prueba de actuadores")) << workArea(); });
    key('4', [] {
        EXPECT_TRUE(onScreen("Las cerraduras, ventanillas y luces se mover\xA0n: \xA8" "empezar? (s/n)"))
            << workArea();
        EXPECT_TRUE(testpc::matchesGoldenScreen("output_tests_question"));
    });
    idle(3);  // the question waits, the link kept
    key('s', [] {
        testpc::expectTexts({{4, 12, "Paso  1  00928  Motor de cierre, puerta del conductor",
                              pc::LIGHT_GREEN_ON_BROWN}});
    });
    for (std::size_t k = 1; k < ids.size(); k++) {
        key(k % 2 ? ' ' : '\r', [k, ids] {
            char line[40];
            std::snprintf(line, sizeof line, "Paso %2d  %05u", (int)k + 1, (unsigned)ids[k]);
            EXPECT_TRUE(onScreen(line)) << workArea();
        });
        idle(1);
    }
    key(NO_KEY, [] {
        EXPECT_TRUE(onScreen("01134  Bocina de alarma")) << workArea();
        EXPECT_TRUE(onScreen("01373  sin nombre")) << workArea();  // an id the file lacks
        EXPECT_TRUE(testpc::matchesGoldenScreen("output_tests_steps"));
    });
    key(' ', [] { EXPECT_TRUE(onScreen("Fin de la secuencia: 9 actuadores probados")) << workArea(); });
    key('x', [] { EXPECT_TRUE(onScreen("4. Prueba de actuadores")); });
    const pc::Micros took = runTimed();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(vpc->module().requestsOf(0x04), (long)ids.size() + 1);
    std::printf("[ figure ] output tests, the whole sequence of %zu actuators with a connection: "
                "%.3f s virtual\n", ids.size(), took / 1e6);
}

TEST_F(ModuleServices, OutputTestsAnsweredNoOrEscapedMoveNothingMore) {
    start();
    keys("84n", [] { EXPECT_TRUE(onScreen("No se ha movido nada")) << workArea(); });
    key('x');
    keys("84s");
    key(ESC, [] { EXPECT_TRUE(onScreen("4. Prueba de actuadores")) << workArea(); });
    idle(2);
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(vpc->module().requestsOf(0x04), 1);
}

// The module goes on with a sequence left before its end: started again in
// the same connection the panel says so and counts on; a new connection
// starts the module's sequence, and the panel's, from the first.
TEST_F(ModuleServices, ASequenceLeftMidwayGoesOnWhereItWasUntilTheLinkEnds) {
    start();
    keys("84s ");
    key(ESC);
    key('4', [] {
        EXPECT_TRUE(onScreen("El m\xA2" "dulo sigue la secuencia donde se dej\xA2: el siguiente es el paso 3"))
            << workArea();
    });
    key('s', [] {
        EXPECT_TRUE(onScreen("Paso  3  00930")) << workArea();
        EXPECT_TRUE(onScreen("Paso  1  00928")) << workArea();
    });
    key(ESC);
    key(ESC);  // back at the options, where the next connection starts
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    again();
    keys("84", [] { EXPECT_FALSE(onScreen("sigue la secuencia")) << workArea(); });
    key('s', [] { EXPECT_TRUE(testpc::screenText(4, 12, "Paso  1  00928")) << workArea(); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
}

TEST_F(ModuleServices, AModuleWithoutOutputTestsSaysSo) {
    sim::Config config;
    config.actuators.clear();
    start(config);
    keys("84s", [] { EXPECT_TRUE(onScreen("El m\xA2" "dulo no ofrece prueba de actuadores")) << workArea(); });
    run();
}

/* ---- adaptation --------------------------------------------------------- */

TEST_F(ModuleServices, AnAdaptationSavedIsReadBackEqualAndItsRecordBringsTheOldValueBack) {
    start();
    keys("8501\r", [] {
        EXPECT_TRUE(onScreen("Valor guardado:  00002")) << workArea();
    });
    keys("3\r", [] { EXPECT_TRUE(onScreen("Valor probado:   00003, el m\xA2" "dulo guardar\xA1" "a 00003")) << workArea(); });
    keys(F3, [] {
        EXPECT_TRUE(onScreen("\xA8" "Guardar 3 en el canal 01? (s/n)")) << workArea();
        EXPECT_TRUE(testpc::matchesGoldenScreen("adaptation_question"));
    });
    key('s', [this] {
        EXPECT_TRUE(onScreen("Guardado y comprobado: el canal 01 tiene 00003")) << workArea();
        EXPECT_TRUE(onScreen("Lo anterior (00002) queda en DESH0001.txt")) << workArea();
        EXPECT_EQ(channelOf(vpc->module(), 1)->value, 3);
        EXPECT_TRUE(testpc::matchesGoldenScreen("adaptation_saved"));
    });
    const std::string record = tools::readFile("DESH0001.txt");
    key('d', [] { EXPECT_TRUE(onScreen("Deshacer con DESHnnnn.txt, n\xA3mero y <INTRO>: 0001")) << workArea(); });
    key('\r', [] {
        EXPECT_TRUE(onScreen("DESH0001.txt: el canal 01 ten\xA1" "a 00002 antes")) << workArea();
        EXPECT_TRUE(onScreen("\xA8" "Guardar 2 en el canal 01? (s/n)")) << workArea();
    });
    key('s', [] {
        EXPECT_TRUE(onScreen("Guardado y comprobado: el canal 01 tiene 00002")) << workArea();
        EXPECT_TRUE(onScreen("Lo anterior (00003) queda en DESH0002.txt")) << workArea();
    });
    pc::Micros took = runTimed();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(channelOf(vpc->module(), 1)->value, 2);
    EXPECT_EQ(tools::readFile("DESH0001.txt"),
              "; Vantaro: lo que el m\xA2" "dulo ten\xA1" "a antes de un cambio.\r\n"
              "; Para volver a ponerlo: opci\xA2n 8 del men\xA3 comfort, 5 (adaptaci\xA2n), tecla D y 1.\r\n"
              "modulo 1C0959799C\r\ntaller 01234\r\nadaptacion canal 01 valor 00002\r\nnuevo 00003\r\n");
    EXPECT_NE(tools::readFile("DESH0002.txt").find("adaptacion canal 01 valor 00003"), std::string::npos);
    // Each save: the read before, the save, the read back.
    EXPECT_EQ(vpc->module().requestsOf(0x2A), 2);
    std::printf("[ figure ] adaptation: two reads, a test, a save with its record and read back, a "
                "restore from the record, with a connection: %.3f s virtual\n", took / 1e6);
}

// The time of each service's exchange alone, in virtual time on the
// simulated module's default timing: from the call that takes the key to
// the outcome on the screen (figures for the report, not limits).
TEST_F(ModuleServices, EachServiceTakesItsExchangesTime) {
    start();
    pc::Micros t[8] = {};
    auto at = [&t](int k) { return [&t, k] { t[k] = pc::eventClock().now(); }; };
    keys("84");
    key(NO_KEY, at(0));
    key('s', at(1));  // the first step
    key(NO_KEY, at(2));
    key(' ', at(3));  // the second
    key(ESC);
    keys("501\r3\r");
    keys(F3);
    key(NO_KEY, at(4));
    key('s', at(5));  // the save: read, record, save, read back
    key(ESC);
    keys("6300\r");
    key(NO_KEY, at(6));
    key('s', at(7));  // the coding: record, coding, identification
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(channelOf(vpc->module(), 1)->value, 3);
    EXPECT_EQ(vpc->module().coding(), 300u);
    // Each service call takes the place of at least one acknowledge cycle.
    for (int k = 0; k < 8; k += 2) EXPECT_GT(t[k + 1], t[k]);
    std::printf("[ figure ] virtual time on the simulated module: an output test step %.3f s "
                "(a keep-alive cycle with its key), the adaptation save %.3f s, the coding %.3f s\n",
                (t[3] - t[2]) / 1e6, (t[5] - t[4]) / 1e6, (t[7] - t[6]) / 1e6);
}

TEST_F(ModuleServices, TheAdaptationKeysWorkAsThePanelSays) {
    start();
    keys("8542\r", [] { EXPECT_TRUE(onScreen("El m\xA2" "dulo no tiene el canal 42")) << workArea(); });
    keys("05\r", [] { EXPECT_TRUE(onScreen("Canal:           05")) << workArea(); });
    keys("99999\r", [] {
        EXPECT_TRUE(onScreen("El valor va de 0 a 65535")) << workArea();
        EXPECT_FALSE(onScreen("99999"));
    });
    keys(F3, [] { EXPECT_TRUE(onScreen("Pruebe antes un valor")) << workArea(); });
    keys("7\r", [] { EXPECT_TRUE(onScreen("el m\xA2" "dulo no lo acepta")) << workArea(); });  // range 0-1
    keys(F3, [] { EXPECT_TRUE(onScreen("Pruebe antes un valor")) << workArea(); });
    keys("0\r");
    keys(F3);
    key('n', [] { EXPECT_TRUE(onScreen("No se ha guardado nada")) << workArea(); });
    keys("0\r");
    keys(F3);
    key('s', [] { EXPECT_TRUE(onScreen("El canal 05 ya tiene 00000: no se ha cambiado nada")) << workArea(); });
    keys("c21\r", [] { EXPECT_TRUE(onScreen("Valor guardado:  00015")) << workArea(); });
    keys("d77\r", [] { EXPECT_TRUE(onScreen("No hay DESH0077.txt")) << workArea(); });
    keys("d0\r", [] { EXPECT_TRUE(onScreen("No hay DESH0000.txt")) << workArea(); });
    key(ESC, [] { EXPECT_TRUE(onScreen("5. Adaptaci\xA2n de canales")) << workArea(); });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(vpc->module().requestsOf(0x2A), 0);
    EXPECT_FALSE(fileExists("DESH0001.txt"));
}

/* ---- coding ------------------------------------------------------------- */

TEST_F(ModuleServices, ACodingSetShowsInTheIdentificationAndItsRecordBringsTheOldOneBack) {
    start();
    key('8');
    key('6', [] {
        EXPECT_TRUE(onScreen("Codificaci\xA2n actual:  00259")) << workArea();
        EXPECT_TRUE(testpc::matchesGoldenScreen("coding_panel"));
    });
    keys("300\r", [] { EXPECT_TRUE(onScreen("\xA8" "Codificar el m\xA2" "dulo con 00300? (s/n)")) << workArea(); });
    key('s', [this] {
        EXPECT_TRUE(onScreen("Codificado y comprobado: el m\xA2" "dulo tiene 00300")) << workArea();
        EXPECT_TRUE(onScreen("Lo anterior (00259) queda en DESH0001.txt")) << workArea();
        testpc::expectTexts({{18, 6, "00300", pc::WHITE_ON_BROWN}});  // the identification panel
        EXPECT_TRUE(onScreen("Codificaci\xA2n actual:  00300")) << workArea();
        EXPECT_EQ(vpc->module().coding(), 300u);
        EXPECT_TRUE(testpc::matchesGoldenScreen("coding_done"));
    });
    keys("d\r", [] { EXPECT_TRUE(onScreen("\xA8" "Codificar el m\xA2" "dulo con 00259? (s/n)")) << workArea(); });
    key('s', [] { EXPECT_TRUE(onScreen("Codificado y comprobado: el m\xA2" "dulo tiene 00259")) << workArea(); });
    const pc::Micros took = runTimed();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(vpc->module().coding(), 259u);
    EXPECT_EQ(ecuData.binario[1] * 128 + ecuData.binario[2] / 2, 259);
    EXPECT_NE(tools::readFile("DESH0001.txt").find("codificacion 00259\r\nnuevo 00300\r\n"),
              std::string::npos);
    std::printf("[ figure ] coding: two codings with their records and identifications, with a "
                "connection: %.3f s virtual\n", took / 1e6);
}

TEST_F(ModuleServices, TheWorkshopCodeIsTheIdentificationsOrTheOneGiven) {
    struct Case {
        int given;
        unsigned sent;
    } cases[] = {{-1, 1234}, {4711, 4711}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        fresh();
        start();
        pc::setWorkshopCode(c.given);
        keys("86300\rs");
        key(ESC);
        keys("501\r3\r");  // and an adaptation save
        keys(F3);
        key('s');
        run();
        EXPECT_EQ(nextCycle, cycles.size());
        EXPECT_EQ(vpc->module().workshopCode(), c.sent);
        int saves = 0;
        for (const auto& b : vpc->module().blocks()) {
            if (b.bytes[2] != 0x2A) continue;
            saves++;
            EXPECT_EQ((unsigned)((b.bytes[6] << 8) | b.bytes[7]), c.sent);
        }
        EXPECT_EQ(saves, 1);
        std::remove("DESH0001.txt");
        std::remove("DESH0002.txt");
    }
}

/* ---- an undo record that cannot be written ------------------------------ */

#ifndef _WIN32  // a file size limit
// No record can be written (every DESH name taken; a disk that refuses the
// record's bytes, here a file size limit as a full disk would): the save and
// the coding say why in words and send nothing, and the link goes on.
TEST_F(ModuleServices, WhenNoRecordCanBeWrittenNothingIsSentAndThePanelSaysWhy) {
    const struct {
        const char* name;
        bool namesTaken;
        const char* told;
    } cases[] = {  // the names taken last: they stay in the directory
        {"a disk that refuses it", false, "No se pudo guardar lo anterior: fichero demasiado grande"},
        {"every name taken", true, "No se pudo guardar lo anterior: DESH0001.txt a DESH9999.txt ya existen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.namesTaken)
            for (int n = 1; n <= MAX_UNDO_RECORD; n++) {
                char name[UNDO_RECORD_NAME_CHARS + 1];
                undoRecordFileName(n, name);
                std::ofstream{name};
            }
        struct rlimit before;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        struct rlimit small = before;
        small.rlim_cur = c.namesTaken ? before.rlim_cur : 100;
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        start();
        keys("8501\r3\r");
        keys(F3);
        key('s', [&] {
            EXPECT_TRUE(onScreen(c.told)) << workArea();
            EXPECT_TRUE(onScreen("No se ha guardado nada")) << workArea();
        });
        key(ESC);
        keys("6300\r");
        key('s', [&] {
            EXPECT_TRUE(onScreen(c.told)) << workArea();
            EXPECT_TRUE(onScreen("No se ha cambiado nada")) << workArea();
        });
        idle(2);
        run();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(nextCycle, cycles.size());  // the link kept to the end
        EXPECT_EQ(vpc->module().requestsOf(0x2A), 0);
        EXPECT_EQ(vpc->module().requestsOf(0x10), 0);
        EXPECT_EQ(channelOf(vpc->module(), 1)->value, 2);
        EXPECT_EQ(vpc->module().coding(), 259u);
        EXPECT_EQ(dir.entries().size(), c.namesTaken ? (std::size_t)MAX_UNDO_RECORD : 0u);
    }
}
#endif

/* ---- under the module's faults: never a success it does not hold -------- */

struct FaultCase {
    const char* name;
    std::function<void(sim::Faults&)> set;
    const char* told;      // what the screen says, or null for the lost-link panel
};

// Each case on a module of its own: `keys` then "s" typed, the work area as
// that left it; `held` what the module holds then. A change told as done
// ("Guardado/Codificado y comprobado") must be what it holds; the record of
// the old value is on the disk whatever came after it.
void expectHonestUnderEachFault(ModuleServices& t, const FaultCase* cases, std::size_t count,
                                const std::string& keys, const char* toldDone, unsigned asked,
                                const std::function<unsigned(sim::Module&)>& held) {
    for (std::size_t k = 0; k < count; k++) {
        const FaultCase& c = cases[k];
        SCOPED_TRACE(c.name);
        t.fresh();
        sim::Config config;
        c.set(config.faults);
        t.start(config);
        t.checkProtocol = false;
        std::string screen;
        t.keys(keys);
        t.key('s', [&] { screen = workArea(); });
        t.idle(1);
        t.run();
        const bool told = screen.find(toldDone) != std::string::npos;
        EXPECT_TRUE(!told || held(t.vpc->module()) == asked) << screen;
        if (c.told) {
            EXPECT_NE(screen.find(c.told), std::string::npos) << screen;
        } else {
            EXPECT_EQ(connectionEnd, CONNECTION_LOST);
            EXPECT_TRUE(fileExists("DESH0001.txt"));
        }
        std::remove("DESH0001.txt");
    }
}

// The adaptation save of 3 on channel 1 (it holds 2), under each fault.
TEST_F(ModuleServices, AnAdaptationUnderEachFaultIsNeverToldAsSavedUnlessTheModuleHoldsIt) {
    const FaultCase cases[] = {
        {"refused", [](sim::Faults& f) { f.refuseTitle = 0x2A; }, "No se ha guardado: el canal 01 sigue con 00002"},
        {"another value kept", [](sim::Faults& f) { f.storeOtherTitle = 0x2A; }, "\xAD" "Atenci\xA2n! El canal 01 tiene 00004, no 00003"},
        {"another channel named", [](sim::Faults& f) { f.otherChannelTitle = 0x2A; }, "Guardado y comprobado: el canal 01 tiene 00003"},
        {"silent after the save", [](sim::Faults& f) { f.silentInTitle = 0x2A; }, nullptr},
        {"silent in the read back", [](sim::Faults& f) { f.silentInTitle = 0x21; f.silentInRequest = 2; }, nullptr},
    };
    expectHonestUnderEachFault(*this, cases, sizeof cases / sizeof cases[0], std::string("8501\r3\r\0=", 9),  // F3 is 0 and "="
                               "Guardado y comprobado", 3,
                               [](sim::Module& m) { return (unsigned)channelOf(m, 1)->value; });
}

TEST_F(ModuleServices, AnAnswerNamingAnotherChannelIsNeverShownAsAValue) {
    sim::Config config;
    config.faults.otherChannelTitle = 0x21;
    start(config);
    checkProtocol = false;  // the program drains the line after the damage
    keys("8501\r", [] {
        EXPECT_TRUE(onScreen("Respuesta da\xA4" "ada del m\xA2" "dulo: no se muestra")) << workArea();
        EXPECT_FALSE(onScreen("Valor guardado"));
    });
    run();
}

// A save refused with an answer that came damaged (a bare 0x09 in place of
// the 0x0A): the module kept nothing, and the screen says so without
// claiming the module took the value.
TEST_F(ModuleServices, ASaveWhoseAnswerCameDamagedIsNotToldAsTakenByTheModule) {
    const std::string saveKeys("8501\r3\r\0=", 9);
    sim::Config config;
    config.faults.refuseTitle = 0x2A;
    start(config);
    keys(saveKeys);
    key('s');
    run();
    // Every block of the program's is answered by one of the module's, which
    // began with the first identification block: the save's answer is the
    // module's block one past the save.
    long save = 0;
    while (vpc->module().blocks()[save].bytes[2] != 0x2A) save++;
    fresh();
    std::remove("DESH0001.txt");
    config.faults.wrongTitleBlock = save + 1;
    config.faults.wrongTitle = TITLE_ACK;
    start(config);
    checkProtocol = false;  // the program drains the line after the damage
    keys(saveKeys);
    key('s', [] {
        EXPECT_TRUE(onScreen("No se ha guardado: el canal 01 sigue con 00002")) << workArea();
        EXPECT_TRUE(onScreen("Lo anterior (00002) queda en DESH0001.txt")) << workArea();
        EXPECT_FALSE(onScreen("lo dio por guardado")) << workArea();
    });
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(channelOf(vpc->module(), 1)->value, 2);
}

// A record brought back whose test answer comes damaged: the damage is told,
// and no question is asked.
TEST_F(ModuleServices, ARecordWhoseTestCameDamagedIsToldSoAndNotAsked) {
    {
        std::ofstream("DESH0001.txt", std::ios::binary)
            << "modulo 1C0959799C\r\nadaptacion canal 01 valor 00003\r\n";
    }
    sim::Config config;
    config.faults.otherChannelTitle = 0x22;
    start(config);
    checkProtocol = false;
    keys("85d1\r", [] {
        EXPECT_TRUE(onScreen("Respuesta da\xA4" "ada del m\xA2" "dulo: no se muestra")) << workArea();
        EXPECT_FALSE(onScreen("\xA8" "Guardar")) << workArea();
    });
    key('s');
    run();
    EXPECT_EQ(nextCycle, cycles.size());
    EXPECT_EQ(vpc->module().requestsOf(0x2A), 0);
}

TEST_F(ModuleServices, ACodingUnderEachFaultIsNeverToldAsDoneUnlessTheModuleHoldsIt) {
    const FaultCase cases[] = {
        {"refused", [](sim::Faults& f) { f.refuseTitle = 0x10; }, "El m\xA2" "dulo rechaz\xA2 la codificaci\xA2n 00300"},
        {"another coding kept", [](sim::Faults& f) { f.storeOtherTitle = 0x10; }, "\xAD" "Atenci\xA2n! El m\xA2" "dulo tiene la codificaci\xA2n 00301, no 00300"},
        {"silent after the coding", [](sim::Faults& f) { f.silentInTitle = 0x10; }, nullptr},
    };
    expectHonestUnderEachFault(*this, cases, sizeof cases / sizeof cases[0], "86300\r",
                               "Codificado y comprobado", 300,
                               [](sim::Module& m) { return m.coding(); });
}

}  // namespace

namespace {

// The undo record's reader: a whole record of the kind asked and of this
// module is taken; anything else is refused whole, with its reason.
TEST(UndoRecordReader, TakesAWholeRecordAndRefusesAnyOther) {
    testpc::TempDir dir{testpc::TempDir::Enter::yes};
    pc::startVirtualMachine();
    tEcuData module{};
    std::memcpy(module.partNumber, "1C0959799C  ", 12);
    const std::string head = "; comment\r\nmodulo 1C0959799C\r\ntaller 01234\r\n";
    const struct {
        const char* name;
        std::string text;
        int kind;
        int outcome;
    } cases[] = {
        {"adaptation", head + "adaptacion canal 05 valor 00001\r\nnuevo 00000\r\n", UNDO_ADAPTATION, UNDO_READ_OK},
        {"coding, no nuevo, LF ends", "modulo 1C0959799C\ncodificacion 259\n", UNDO_CODING, UNDO_READ_OK},
        {"the other kind", head + "codificacion 00259\r\n", UNDO_ADAPTATION, UNDO_READ_OTHER_KIND},
        {"another module", "modulo 1J0959799AJ\r\ncodificacion 00259\r\n", UNDO_CODING, UNDO_READ_OTHER_MODULE},
        {"no module", "codificacion 00259\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        {"two changes", head + "codificacion 00259\r\ncodificacion 00300\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        {"a coding out of range", head + "codificacion 32768\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        {"a channel out of range", head + "adaptacion canal 100 valor 1\r\n", UNDO_ADAPTATION, UNDO_READ_MALFORMED},
        {"a value out of range", head + "adaptacion canal 05 valor 65536\r\n", UNDO_ADAPTATION, UNDO_READ_MALFORMED},
        {"words behind a number", head + "codificacion 00259 o 300\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        {"words behind the value", head + "adaptacion canal 05 valor 00001 o 2\r\n", UNDO_ADAPTATION,
         UNDO_READ_MALFORMED},
        // A comment longer than the line reader's piece: its tail is no change.
        {"a change in a long comment's tail",
         "modulo 1C0959799C\r\n; " + std::string(252, 'x') + "codificacion 00300\r\n", UNDO_CODING,
         UNDO_READ_MALFORMED},
        {"a long comment skipped whole",
         head + "; " + std::string(300, 'x') + "\r\ncodificacion 00259\r\n", UNDO_CODING, UNDO_READ_OK},
        {"a long change line", head + "codificacion 00259" + std::string(250, ' ') + "1\r\n", UNDO_CODING,
         UNDO_READ_MALFORMED},
        {"a zero byte in a line", head + std::string("codificacion 00259\0 300\r\n", 25), UNDO_CODING,
         UNDO_READ_MALFORMED},
        {"an unknown line", head + "codificacion 00259\r\nhola\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        {"a backup file", "001000: 01 02 03 04 05 06 07 08\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        // Two records in one file, or a hand edit that left two of a line:
        // which module, which workshop, is not to be guessed.
        {"a second module", "modulo 1J0959799AJ\r\n" + head + "codificacion 00259\r\n", UNDO_CODING,
         UNDO_READ_MALFORMED},
        {"a second workshop", head + "taller 00001\r\ncodificacion 00259\r\n", UNDO_CODING, UNDO_READ_MALFORMED},
        {"a signed channel", head + "adaptacion canal +5 valor 00001\r\n", UNDO_ADAPTATION, UNDO_READ_MALFORMED},
        {"a channel after two blanks", head + "adaptacion canal  5 valor 00001\r\n", UNDO_ADAPTATION,
         UNDO_READ_MALFORMED},
        {"no blank before valor", head + "adaptacion canal 05valor 00001\r\n", UNDO_ADAPTATION,
         UNDO_READ_MALFORMED},
        {"lines ended by carriage returns alone", "modulo 1C0959799C\rcodificacion 259\r", UNDO_CODING,
         UNDO_READ_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream("DESH0007.txt", std::ios::binary) << c.text; }
        tUndoRecord record;
        EXPECT_EQ(readUndoRecord(7, c.kind, &module, &record), c.outcome);
    }
    std::remove("DESH0007.txt");
    tUndoRecord record;
    EXPECT_EQ(readUndoRecord(7, UNDO_CODING, &module, &record), UNDO_READ_MISSING);
}

}  // namespace

namespace {

// --trace names the services' titles as it names every other.
TEST(ModuleServicesTrace, TheTraceNamesTheServicesTitles) {
    const struct {
        int title;
        const char* name;
    } titles[] = {{0x04, "output test step"}, {0xF5, "output test component"}, {0x21, "read adaptation"},
                  {0x22, "test adaptation"},  {0x2A, "save adaptation"},       {0xE6, "adaptation value"},
                  {0x10, "coding"}};
    for (const auto& t : titles) EXPECT_STREQ(blockTitleName(t.title), t.name) << t.title;
}

}  // namespace
