// The simulated cable and comfort module as one event-driven state machine.
//
// Cable: every byte from the program is echoed back at once (cableEcho).
// Module: asleep until 0x46 arrives at 5 baud; then, at 9600 baud, 0x55 and
// the key bytes 0x01 0x8A, and it waits for 0x75, the complement of 0x8A.
// From there KW1281 blocks in turns (length, counter, title, data, 0x03),
// every byte but the end byte answered by the receiver with its complement
// before the sender goes on. The module's first block carries counter 1 and
// each block of either side the previous counter + 1.
//
//   phase          waits for                     on it
//   Asleep         0x46 at 5 baud                wake-up answer
//   WakeAnswer     nothing (sends 55 01 8A)      -
//   KeyComplement  0x75                          first identification block
//   ModuleTurn     the complement of its byte    its next byte
//   ProgramTurn    the program's block bytes     complements, then its answer
//   GaveUp         nothing                       the silence timeout
//
// Every wait for the program is bounded by silenceTimeout, after which the
// module sleeps again. Events scheduled for an earlier link, an earlier
// wait or a module that is gone fall away (their guards, cancelled).
//
// Departures from a real module: one answer per request, no negative
// answers with reasons (every refusal is a bare 0x0A block), no
// resynchronisation after an error.
#include "sim/kline_module.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/event_guard.h"
#include "sim/eeprom_file.h"
#include "sim/line_trace.h"
#include "sim/module_checker.h"

namespace sim {

namespace {

const long LINE_BAUD = 9600;
const std::uint8_t MODULE_ADDRESS = 0x46;
const std::uint8_t SYNC_BYTE = 0x55;
const std::uint8_t KEY_BYTE_1 = 0x01;
const std::uint8_t KEY_BYTE_2 = 0x8A;
const std::uint8_t END_BYTE = 0x03;
const std::uint8_t BAD_END_BYTE = 0x04;
const std::uint8_t STRAY_BYTE = 0x55;
const int MAX_READ_COUNT = 46;
const int OVERSIZE_LENGTH = 50;
const int OVERSIZE_DATA = 47;
const int IDENTIFICATION_BLOCKS = 16;

enum : std::uint8_t {
    TITLE_NEXT_IDENT = 0x00,
    TITLE_END = 0x06,
    TITLE_ACK = 0x09,
    TITLE_REFUSED = 0x0A,
    TITLE_READ = 0x19,
    TITLE_WRITE = 0x1A,
    TITLE_LOGIN = 0x2B,
    TITLE_READ_ANSWER = 0xEF,
    TITLE_IDENT = 0xF6,
    TITLE_WRITE_ANSWER = 0xF9,
};

// The last identification block of each group (0-based); the program
// answers it with 0x00 to get the next group.
bool endsGroup(int index) { return index == 3 || index == 6 || index == 9 || index == 12 || index == 15; }

std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

}  // namespace

struct Module::State {
    enum class Phase { Asleep, WakeAnswer, KeyComplement, ModuleTurn, ProgramTurn, GaveUp };

    State(const Config& c, LineHost& h) : config(c), host(h) {}

    Config config;
    LineHost& host;

    Eeprom memory{};
    EepromFile file;
    LineTrace trace;
    Checker checker;
    std::vector<ReceivedBlock> blocks;
    std::vector<EepromWrite> writes;
    long readRequests = 0;
    int wakeups = 0;
    bool loggedIn = false;
    std::vector<std::vector<std::uint8_t>> identification;

    Phase phase = Phase::Asleep;
    common::EventGuard linkEvents;  // the link's events: cancelled on wake-up and drop
    common::EventGuard silenceTimer;  // the wait for the program in progress
    long linePosition = 0;    // bytes on the line since start, echoes excluded
    long moduleBytes = 0;     // the module's own bytes, for faults
    long moduleBlocks = 0;    // the module's own blocks, for faults
    long programBytes = 0;    // the program's bytes echoed, for faults
    Micros lineFreeAt = 0;    // when the module's last byte completes
    std::uint8_t counter = 0; // counter of the last block, either side
    Micros keyDelivered = 0;  // when the second key byte completed
    Micros lastByteDone = 0;  // when the module's latest byte completed
    Micros blockRead = 0;     // when the program had the module's last block

    // The module's block on its way out.
    std::vector<std::uint8_t> tx;
    std::size_t txNext = 0;
    bool txHasEnd = true;
    bool awaitingComplement = false;
    std::uint8_t lastSent = 0;  // as it went on the line
    bool lastSentSilent = false;

    // The program's block coming in.
    std::vector<std::uint8_t> rx;
    Micros rxStart = 0;       // when its length byte completed
    Micros rxFirstStart = 0;  // when its length byte started
    bool complementOwed = false;

    // Identification: the next block to send, and whether the program is
    // inside a group (an acknowledge then asks for the next block).
    int identNext = 0;
    bool inGroup = false;

    // ---- scheduling -------------------------------------------------------

    template <typename Fn>
    void later(Micros t, Fn fn) {
        host.at(t, linkEvents.guard(std::move(fn)));
    }

    // Puts a byte on the line towards the program, starting no earlier than
    // `earliest` and never before the previous one completed; `done` runs
    // when it completed, with the byte as it went out.
    template <typename Fn>
    void put(std::uint8_t byte, Micros earliest, Fn done) {
        Micros start = earliest > lineFreeAt ? earliest : lineFreeAt;
        Micros end = start + byteTime(LINE_BAUD);
        lineFreeAt = end;
        long position = moduleBytes++;
        const Faults& f = config.faults;
        bool silent = f.silentFromByte >= 0 && position >= f.silentFromByte;
        if (f.corruptByte == position) byte = static_cast<std::uint8_t>(~byte);
        later(end, [this, byte, silent, done]() {
            lastSentSilent = silent;
            // Taken before the byte is handed over: on a real clock the
            // program may have it before the hand-over returns, and its
            // pauses count from there.
            lastByteDone = host.now();
            if (!silent) {
                ++linePosition;
                checker.lineByte(lastByteDone);
                trace.byte(lastByteDone, '<', LINE_BAUD, byte);
                host.toProgram(byte);
            }
            done(byte);
        });
    }

    // Waits for the program; after silenceTimeout the link is dropped.
    // `missing` names what did not come, for the checker ("" when silence
    // is how the program may end the link).
    void awaitProgram(const char* missing) {
        silenceTimer.cancel();
        std::string what = missing;
        later(host.now() + config.silenceTimeout, silenceTimer.guard([this, what]() {
            if (!what.empty()) {
                checker.record(host.now(), linePosition,
                               "no " + what + " within " + millis(config.silenceTimeout));
            }
            trace.note(host.now(), "silence: the module sleeps");
            sleep();
        }));
    }
    void stopWaiting() { silenceTimer.cancel(); }

    void sleep() {
        phase = Phase::Asleep;
        linkEvents.cancel();
        silenceTimer.cancel();
        awaitingComplement = false;
        complementOwed = false;
        rx.clear();
    }

    // ---- wake-up ----------------------------------------------------------

    void wake(Micros now) {
        linkEvents.cancel();
        ++wakeups;
        phase = Phase::WakeAnswer;
        loggedIn = false;
        counter = 0;
        identNext = 0;
        inGroup = false;
        trace.note(now, "wake-up");
        put(SYNC_BYTE, now + config.latency.syncAfterAddress, [this](std::uint8_t) {
            put(KEY_BYTE_1, host.now() + config.latency.keyByte, [this](std::uint8_t) {
                put(KEY_BYTE_2, host.now() + config.latency.keyByte, [this](std::uint8_t) {
                    keyDelivered = lastByteDone;
                    phase = Phase::KeyComplement;
                    awaitProgram(lastSentSilent ? "" : "complement of the key byte");
                });
            });
        });
    }

    // ---- the module's blocks ------------------------------------------------

    void sendBlock(std::uint8_t title, const std::vector<std::uint8_t>& data) {
        const Faults& f = config.faults;
        long index = moduleBlocks++;
        if (f.wrongTitleBlock == index) title = static_cast<std::uint8_t>(f.wrongTitle);
        counter = static_cast<std::uint8_t>(counter + 1);
        tx.clear();
        txHasEnd = f.oversizeBlock != index;
        if (txHasEnd) {
            tx.push_back(static_cast<std::uint8_t>(3 + data.size() + (f.longLengthBlock == index)));
            tx.push_back(counter);
            tx.push_back(title);
            tx.insert(tx.end(), data.begin(), data.end());
            tx.push_back(f.badEndBlock == index ? BAD_END_BYTE : END_BYTE);
        } else {
            tx.push_back(OVERSIZE_LENGTH);
            tx.push_back(counter);
            tx.push_back(title);
            for (int i = 0; i < OVERSIZE_DATA; ++i) {
                tx.push_back(i < static_cast<int>(data.size()) ? data[i] : 0x00);
            }
        }
        txNext = 0;
        phase = Phase::ModuleTurn;
        awaitingComplement = false;
        inGroup = false;
        if (f.strayBeforeBlock == index) {
            // Noise on the line: the module does not know it went out.
            put(STRAY_BYTE, host.now() + config.latency.blockStart, [](std::uint8_t) {});
            sendNextByte(host.now());
            return;
        }
        sendNextByte(host.now() + config.latency.blockStart);
    }

    void sendIdentification() {
        int index = identNext++;
        sendBlock(TITLE_IDENT, identification[index]);
        inGroup = !endsGroup(index);
    }

    void sendNextByte(Micros earliest) {
        bool last = txNext + 1 == tx.size();
        bool isEnd = last && txHasEnd;
        std::uint8_t byte = tx[txNext++];
        put(byte, earliest, [this, isEnd](std::uint8_t sent) {
            if (isEnd) {
                blockRead = lastByteDone;
                traceBlock("module", tx, txHasEnd);
                programTurn();
                return;
            }
            awaitingComplement = true;
            lastSent = sent;
            awaitProgram(lastSentSilent ? "" : "complement");
        });
    }

    void programTurn() {
        phase = Phase::ProgramTurn;
        rx.clear();
        awaitProgram("");
    }

    void traceBlock(const char* who, const std::vector<std::uint8_t>& bytes, bool hasEnd) {
        if (bytes.size() < 3) return;
        std::size_t data = bytes.size() - 3 - (hasEnd ? 1 : 0);
        char text[96];
        std::snprintf(text, sizeof text, "%s block: counter %02X title %02X, %zu data bytes%s", who,
                      bytes[1], bytes[2], data, hasEnd ? "" : ", no end byte");
        trace.note(host.now(), text);
    }

    void complementArrived(std::uint8_t byte, Micros now, Micros start, long position) {
        awaitingComplement = false;
        std::uint8_t expected = static_cast<std::uint8_t>(0xFF - lastSent);
        if (byte != expected) {
            checker.record(now, position,
                           "complement " + hex(byte) + " instead of " + hex(expected));
            phase = Phase::GaveUp;
            awaitProgram("");
            return;
        }
        if (txNext < tx.size()) {
            sendNextByte(now + config.latency.nextByte);
            return;
        }
        // A block without end byte: the program stops reading after its last
        // data byte and goes on from the complement it sent for it.
        traceBlock("module", tx, txHasEnd);
        blockRead = start;
        programTurn();
    }

    // ---- the program's blocks -----------------------------------------------

    void programByte(std::uint8_t byte, Micros now, Micros start, long position) {
        if (complementOwed) {
            checker.record(now, position, "byte before the module's complement of the previous one");
        }
        rx.push_back(byte);
        std::size_t i = rx.size() - 1;
        if (i == 0) {
            rxFirstStart = start;
            if (byte < 3 || byte > 49) {
                checker.record(now, position, "block length " + std::to_string(byte) +
                                                  " outside 3 to 49");
            }
        } else if (i == 1) {
            std::uint8_t expected = static_cast<std::uint8_t>(counter + 1);
            if (byte != expected) {
                checker.record(now, position,
                               "block counter " + hex(byte) + " instead of " + hex(expected));
            }
            counter = expected;
        } else if (i == 2 && byte == TITLE_ACK) {
            checker.acknowledge(rxFirstStart, now, position - 2, blockRead);
        }
        std::size_t endIndex = rx[0] < 3 ? 3 : rx[0];
        if (i < endIndex) {
            complementOwed = true;
            put(static_cast<std::uint8_t>(0xFF - byte), now + config.latency.complement,
                [this](std::uint8_t) {
                    complementOwed = false;
                    awaitProgram(lastSentSilent ? "" : "next byte of the program's block");
                });
            return;
        }
        if (byte != END_BYTE) {
            checker.record(now, position, "end byte " + hex(byte) + " instead of 0x03");
        }
        blocks.push_back(ReceivedBlock{rxStart, rx});
        traceBlock("program", rx, true);
        std::vector<std::uint8_t> block = rx;
        rx.clear();
        answer(block);
    }

    void answer(const std::vector<std::uint8_t>& block) {
        std::uint8_t title = block[2];
        std::vector<std::uint8_t> data;
        if (block.size() > 4) data.assign(block.begin() + 3, block.end() - 1);
        switch (title) {
        case TITLE_END:
            trace.note(host.now(), "end of the link: the module sleeps");
            sleep();
            return;
        case TITLE_ACK:
            if (inGroup) {
                sendIdentification();
            } else {
                sendBlock(TITLE_ACK, {});
            }
            return;
        case TITLE_NEXT_IDENT:
            if (identNext < IDENTIFICATION_BLOCKS) {
                sendIdentification();
            } else {
                sendBlock(TITLE_REFUSED, {});
            }
            return;
        case TITLE_LOGIN:
            loggedIn = data.size() >= 2 && ((data[0] << 8) | data[1]) == config.loginCode;
            sendBlock(TITLE_ACK, {});
            return;
        case TITLE_READ:
            ++readRequests;
            if (!loggedIn || data.size() != 3 || data[0] == 0 || data[0] > MAX_READ_COUNT ||
                covers((data[1] << 8) | data[2], data[0], config.faults.refuseReadAt)) {
                sendBlock(TITLE_REFUSED, {});
            } else {
                std::vector<std::uint8_t> bytes;
                std::uint16_t address = static_cast<std::uint16_t>((data[1] << 8) | data[2]);
                for (int k = 0; k < data[0]; ++k) {
                    bytes.push_back(memory[static_cast<std::uint16_t>(address + k)]);
                }
                sendBlock(TITLE_READ_ANSWER, bytes);
            }
            return;
        case TITLE_WRITE:
            if (!loggedIn || data.size() != 4 || data[0] != 1 ||
                covers((data[1] << 8) | data[2], 1, config.faults.refuseWriteAt)) {
                sendBlock(TITLE_REFUSED, {});
            } else {
                std::uint16_t address = static_cast<std::uint16_t>((data[1] << 8) | data[2]);
                if (covers(address, 1, config.faults.loseWriteAt)) {
                    sendBlock(TITLE_WRITE_ANSWER, data);
                    return;
                }
                if (covers(address, 1, config.faults.misplaceWriteAt)) {
                    address = static_cast<std::uint16_t>(address - 0x100);
                    data[1] = static_cast<std::uint8_t>(address >> 8);
                }
                if (!store(address, data[3])) {
                    sendBlock(TITLE_REFUSED, {});
                    return;
                }
                writes.push_back(EepromWrite{host.now(), address, data[3]});
                sendBlock(TITLE_WRITE_ANSWER, data);
            }
            return;
        default:
            sendBlock(TITLE_REFUSED, {});
            return;
        }
    }

    // Whether `count` bytes from `address` (wrapping at 0xFFFF) take in `fault`.
    static bool covers(int address, int count, long fault) {
        return fault >= 0 && ((fault - address) & 0xFFFF) < count;
    }

    // A byte the module cannot keep is not acknowledged as kept.
    bool store(std::uint16_t address, std::uint8_t value) {
        if (!file.store(address, value)) {
            checker.record(host.now(), linePosition,
                           "EEPROM image not written at " + std::to_string(address) + ": " +
                               std::strerror(errno));
            return false;
        }
        memory[address] = value;
        return true;
    }

    // ---- a byte from the program --------------------------------------------

    void received(std::uint8_t byte, long baud, bool echoed = true) {
        Micros now = host.now();
        Micros start = now - byteTime(baud);
        trace.byte(now, '>', baud, byte);
        if (config.cableEcho && echoed) {
            const std::uint8_t echo =
                programBytes++ == config.faults.wrongEchoByte ? static_cast<std::uint8_t>(~byte) : byte;
            trace.byte(now, '=', baud, echo);
            host.toProgram(echo);
        }
        long position = linePosition++;
        if (phase == Phase::Asleep) {
            checker.lineByte(now);
            if (baud < WAKEUP_BAUD_LIMIT && byte == MODULE_ADDRESS) {
                if (!config.faults.noWakeup) wake(now);
                return;
            }
            checker.record(now, position,
                           "byte " + hex(byte) + " at " + std::to_string(baud) +
                               " baud while the module sleeps (it wakes on 0x46 at 5 baud)");
            return;
        }
        if (baud < WAKEUP_BAUD_LIMIT && byte == MODULE_ADDRESS) {
            // The address frame is unmistakable: a program that starts again
            // before the module noticed its silence gets a fresh link.
            checker.lineByte(now);
            sleep();
            if (!config.faults.noWakeup) wake(now);
            return;
        }
        checker.programByte(now, position, baud, phase != Phase::KeyComplement);
        checker.lineByte(now);
        switch (phase) {
        case Phase::Asleep:
            return;
        case Phase::WakeAnswer:
            checker.record(now, position, "byte while the module sends its key bytes");
            return;
        case Phase::KeyComplement: {
            stopWaiting();
            checker.keyComplement(now, position, baud, keyDelivered);
            std::uint8_t expected = static_cast<std::uint8_t>(0xFF - KEY_BYTE_2);
            if (byte != expected) {
                checker.record(now, position,
                               "key byte complement " + hex(byte) + " instead of " + hex(expected));
                trace.note(now, "wrong key byte complement: the module sleeps");
                sleep();
                return;
            }
            sendIdentification();
            return;
        }
        case Phase::ModuleTurn:
            if (!awaitingComplement) {
                checker.record(now, position, "byte while the module is sending its block");
                return;
            }
            stopWaiting();
            complementArrived(byte, now, start, position);
            return;
        case Phase::ProgramTurn:
            stopWaiting();
            if (rx.empty()) rxStart = now;
            programByte(byte, now, start, position);
            return;
        case Phase::GaveUp:
            return;
        }
    }
};

Module::Module(const Config& config, LineHost& host)
    : s_(std::make_unique<State>(config, host)) {
    s_->memory = defaultEeprom(config.family);
    s_->file.open(config.eepromFile, s_->memory);
    s_->trace.open(config.traceFile);
    s_->identification = identificationBlocks(config);
}

Module::~Module() = default;

void Module::fromProgram(std::uint8_t byte, long baud) { s_->received(byte, baud); }
void Module::frameFromProgram(std::uint8_t byte) { s_->received(byte, WAKEUP_BAUD, false); }

const std::vector<Deviation>& Module::deviations() const { return s_->checker.deviations(); }
const std::vector<ReceivedBlock>& Module::blocks() const { return s_->blocks; }
const std::vector<EepromWrite>& Module::writes() const { return s_->writes; }
long Module::readRequests() const { return s_->readRequests; }
long Module::blocksSent() const { return s_->moduleBlocks; }
int Module::wakeups() const { return s_->wakeups; }

bool Module::linkUp() const {
    using Phase = State::Phase;
    return s_->phase == Phase::ModuleTurn || s_->phase == Phase::ProgramTurn ||
           s_->phase == Phase::GaveUp;
}

bool Module::loggedIn() const { return s_->loggedIn; }
std::uint8_t Module::eeprom(std::uint16_t address) const { return s_->memory[address]; }
void Module::setEeprom(std::uint16_t address, std::uint8_t value) { s_->store(address, value); }
const Eeprom& Module::image() const { return s_->memory; }

}  // namespace sim
