// Reasons for a file that could not be made, written or read, as the user
// reads them on the prompt row: short, Spanish, code page 437.
#include <cerrno>
#include <cstdio>

#include "include/vantaro.h"

const char* fileReason(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC: return "disco lleno";
#ifdef EDQUOT
    case EDQUOT: return "cuota de disco agotada";
#endif
    case EFBIG: return "fichero demasiado grande para el sistema";
    case EACCES:
    case EPERM: return "sin permiso";
    case EROFS: return "sistema de ficheros de s\xA2lo lectura";
    case EISDIR: return "es un directorio";
    case ENOENT: return "no existe";
    case ENOTDIR: return "la ruta no es un directorio";
    case ENAMETOOLONG: return "nombre demasiado largo";
    case EIO: return "error de entrada/salida del disco";
    case EBUSY:
    case ETXTBSY: return "fichero en uso";
    default: break;
    }
    static char other[40];
    std::snprintf(other, sizeof other, "error del sistema %d", errorNumber);
    return other;
}
