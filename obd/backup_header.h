// The identification header of a backup file (12 lines, from ecuData), for
// the backup and for the undo files that share its format. False when the
// stream refused a line.
#pragma once

#include <cstdio>

bool writeBackupHeader(std::FILE* output);
