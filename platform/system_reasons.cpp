// The reasons a serial device can give, told in Spanish. The C library's
// own texts follow the locale, which is English on most machines and would
// be the only English on the screens; an errno not listed is told by its
// number.
#include "platform/system_reasons.h"

#include <cerrno>

namespace pc {

std::string systemReason(int err) {
    switch (err) {
    case ENOENT: return "no existe (\xA8" "cable desenchufado?)";
    case EACCES:
    case EPERM: return "permiso denegado (\xA8grupo dialout?)";
    case EBUSY:
    case EWOULDBLOCK: return "ocupado por otro programa";
    case ENODEV:
    case ENXIO: return "no hay dispositivo (\xA8" "desenchufado?)";
    case EIO: return "error de entrada/salida";
    case ENOTTY: return "no es un puerto serie";
    case EINVAL: return "el controlador no admite este ajuste";
    case EISDIR: return "es un directorio";
    case EINTR: return "interrumpido";
    case EMFILE:
    case ENFILE: return "demasiados ficheros abiertos";
    case ENOMEM: return "sin memoria";
    default: return "error del sistema " + std::to_string(err);
    }
}

}  // namespace pc
