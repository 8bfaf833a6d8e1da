// Shared declarations of the program: the identification record, the result
// codes, the globals the three source modules share, and every routine one
// module calls in another, grouped by the file that implements it.
//
// The program is plain procedural code over global state; everything it needs
// from the machine comes through platform/pc.h.
#pragma once

/* ---- shared types ------------------------------------------------------- */

// The module's identification: one field per identification block, each
// holding that block's data bytes; a field reads as text up to its first zero.
struct tEcuData {
    unsigned char partNumber[50];
    unsigned char description1[50];
    unsigned char description2[50];
    unsigned char binario[50];  // raw coding data, all 8 bits kept
    unsigned char extra1[50];
    unsigned char extra2[50];
    unsigned char extra3[50];
    unsigned char extra4[50];
    unsigned char extra5[50];
    unsigned char extra6[50];
    unsigned char extra7[50];
    unsigned char extra8[50];
    unsigned char extra9[50];
    unsigned char extra10[50];
    unsigned char extra11[50];
    unsigned char extra12[50];
};

// Results of every link and memory operation.
enum {
    RESULT_OK = 0,
    RESULT_TIMEOUT = -1,   // a byte from the module did not come within 5 s
    RESULT_BAD_END = 3,    // end byte not 0x03
    RESULT_TOO_LONG = 5,   // block of 50 bytes or more
    RESULT_BAD_TITLE = 6,  // title other than the one expected
};

// Block titles.
enum {
    TITLE_NEXT_GROUP = 0x00,
    TITLE_ACK = 0x09,
    TITLE_NAK = 0x0A,
    TITLE_READ_EEPROM = 0x19,
    TITLE_WRITE_EEPROM = 0x1A,
    TITLE_LOGIN = 0x2B,
    TITLE_EEPROM_DATA = 0xEF,
    TITLE_IDENTIFICATION = 0xF6,
    TITLE_WRITE_ANSWER = 0xF9,
};

const int COMFORT_ADDRESS = 0x46;

// Soft coding and workshop code, decoded from the coding block.
unsigned softCoding(const unsigned char* binario);
unsigned workshopCode(const unsigned char* binario);

typedef int (*tConnectionCallback)(tEcuData data);

/* ---- globals ------------------------------------------------------------ */

extern tEcuData ecuData;               // obd/module_connection.cpp
extern unsigned char sendBuffer[50];   // obd/kw1281_blocks.cpp
extern int blockNumber;                // obd/kw1281_blocks.cpp
extern unsigned char epromBuffer[1024];  // obd/eeprom_access.cpp
extern char texts0[10][9][80];         // screens/long_coding_texts.cpp
extern char texts1[10][9][80];         // screens/long_coding_texts.cpp
extern char glVersion[30];             // screens/start_screens.cpp
extern int connStar;                   // screens/draw_primitives.cpp
extern char connStarChar[4];           // screens/draw_primitives.cpp

/* ---- obd/serial_port.cpp (ring state: obd/serial_port.h) ---------------- */

void openCom1();
void setSpeed9600bauds();
void closeCom1();
void sendByte(int byte);
int readByte(int skipChars);
int readEcho();

/* ---- obd/kw1281_blocks.cpp ---------------------------------------------- */

int sendCommand();
int sendACK(int command);
int readBlock(unsigned char* store, int ascii, int expectedCommand);
// Data bytes of the block readBlock took in last, stored or not, so that a
// caller can tell a short answer from a full one. Set by readBlock; defined
// with the memory services (obd/eeprom_access.cpp), which read it.
extern int blockDataCount;

/* ---- obd/module_connection.cpp ------------------------------------------ */

int initECU(int address, int login, tConnectionCallback function);
int sendLogin(int login);

/* ---- obd/eeprom_access.cpp ---------------------------------------------- */

int sendReadEprom(int address, int length);
int sendWriteEprom(int address, int value);
int readLongCoding(const short address[][3], int addrCount, unsigned char* conf);
int saveLongCoding(const short address[][3], int addrCount, unsigned char* conf,
                   unsigned char* origConf);
int getActivationStatus(int address, int ena_byte, int ena_mask, int activeLow);
int setActivationStatus(int newStatus, int address, int ena_byte, int ena_mask,
                        int dis_byte, int dis_mask, int activeLow);

/* ---- obd/backup_files.cpp ----------------------------------------------- */

int dumpCCM(const char* fileName);
int restoreCCM(const char* fileName);
// The reason the last backup or restore failed ("" when it did not), kept
// for the comfort menu to show; clearFileNotice forgets it.
const char* fileNotice();
void clearFileNotice();

/* ---- screens/draw_primitives.cpp ---------------------------------------- */

void drawText(int x, int y, const char* text, int color);
void rectangulo(int tipo, int x, int y, int width, int height, int color, int fillChar);
void lineaHorizontal(int tipo, int x, int y, int width, int color);
void drawStar();

/* ---- screens/start_screens.cpp ------------------------------------------ */

void viewSplashScreen(int timer, const char* version);
void viewSplashOutScreen(int timer);
void viewIntroduction();
int viewMainMenu();
void drawOpMessage(const char* str1, const char* str2);

/* ---- screens/comfort_screens.cpp ---------------------------------------- */

void viewComfortHeader();
void dumpEcuData(tEcuData data);
void viewComfortOptions(int doors);

/* ---- screens/long_coding_view.cpp --------------------------------------- */

void drawLongCoding(const char* intro, const unsigned char* origConf, const unsigned char* conf,
                    int numBytes, int curByte, int curBit, char texts[][9][80]);

/* ---- screens/long_coding_texts.cpp -------------------------------------- */

int loadLongCodingStrings(const char* fileName, char ptr[][9][80]);

/* ---- app/vantaro_main.cpp ----------------------------------------------- */

// The program's run from the first screen to the last; host/main.cpp sets up
// the machine around it.
void vantaroMain();

/* ---- app/comfort_menu.cpp ----------------------------------------------- */

int execComfort();
int menuComfort(tEcuData data);
extern const short ecuAddress_1C0[8][3];
extern const short ecuAddress_1J0[6][3];
extern const short LFAddress_1C0[10][3];
extern const short LFAddress_1J0[10][3];
extern const short RFAddress_1C0[10][3];
extern const short RFAddress_1J0[10][3];
extern const short LRAddress_1C0[10][3];
extern const short LRAddress_1J0[10][3];
extern const short RRAddress_1C0[10][3];
extern const short RRAddress_1J0[10][3];

/* ---- app/long_coding_editor.cpp ----------------------------------------- */

int handleLongCoding(const char* intro, int* option, int* subOption, const short address[][3],
                     int addrCount, char texts[][9][80]);
