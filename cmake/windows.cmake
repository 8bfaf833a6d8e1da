# The Windows build's programs beside vantaro.exe: the backup comparer.
add_executable(vantaro-compare ${PROJECT_SOURCE_DIR}/tools/vantaro_compare.cpp
  ${PROJECT_SOURCE_DIR}/tools/backup_image.cpp)
target_link_libraries(vantaro-compare PRIVATE vantaro_program)
