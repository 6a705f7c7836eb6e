# The Windows build's extras: the release layout (install and zip), the static-link check, and
# the tests that run LogSift.exe under Wine, driven by the host build's end-to-end binaries.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(LOGSIFT_WIN_FOLDER win64)
else()
  set(LOGSIFT_WIN_FOLDER win32)
endif()

# The admin's README.txt, made from the README's sections for users.
set(LOGSIFT_README_TXT ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${LOGSIFT_README_TXT}
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/readme_txt.sh ${CMAKE_SOURCE_DIR}/README.md ${PROJECT_VERSION}
          ${LOGSIFT_README_TXT}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/tools/readme_txt.sh)
add_custom_target(readme_txt ALL DEPENDS ${LOGSIFT_README_TXT})

# Both architectures install into one folder: win64/LogSift.exe, win32/LogSift.exe, README.txt.
install(TARGETS LogSift RUNTIME DESTINATION ${LOGSIFT_WIN_FOLDER})
install(FILES ${LOGSIFT_README_TXT} DESTINATION .)

# The zip gathers the install of this build and of the other architecture's build.
set(LOGSIFT_WIN_BUILDS "${CMAKE_BINARY_DIR}" CACHE STRING
    "Windows build folders whose install goes into the zip")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME LogSift)
set(CPACK_PACKAGE_FILE_NAME LogSift-windows)
# Everything in one top folder of the zip's name, so that unzipping never scatters the files;
# README.txt names the exes by their paths in the zip, LogSift-windows\win64\LogSift.exe.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(build IN LISTS LOGSIFT_WIN_BUILDS)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${build};LogSift;ALL;/")
endforeach()
include(CPack)

if(NOT LOGSIFT_TESTS)
  return()
endif()

# Whatever the static link missed would be a DLL a bare Windows lacks.
add_test(NAME static_link COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/check_imports.sh
         ${CMAKE_OBJDUMP} $<TARGET_FILE:LogSift>)
# The manifest lets Windows lift MAX_PATH for LogSift where long paths are enabled.
add_test(NAME manifest COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/check_manifest.sh
         ${CMAKE_OBJDUMP} $<TARGET_FILE:LogSift>)

add_test(NAME readme_txt COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../tests/check_readme_txt.sh ${LOGSIFT_README_TXT}
         ${CMAKE_SOURCE_DIR}/README.md)

foreach(helper hold_open run_raw set_attributes set_locale version_info)
  add_executable(${helper} tests/wine/${helper}.cc)
endforeach()
target_link_libraries(run_raw PRIVATE shell32)  # CommandLineToArgvW
target_link_libraries(version_info PRIVATE version)

# The host build's end-to-end binaries run LogSift.exe through the Wine driver.
set(LOGSIFT_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/dev" CACHE PATH
    "Host build holding logsift_e2e_tests and logsift_windows_tests")
include(cmake/wine.cmake)
# The Windows-only tests again in a Western European locale (ANSI 1252, OEM 850) and a Japanese
# one (932), each in a prefix of its own.
LogSiftWinePrefix(default C.UTF-8)
LogSiftWinePrefix(de de_DE.UTF-8)
LogSiftWinePrefix(ja ja_JP.UTF-8)
set(LOGSIFT_WINE_ENV
    "LOGSIFT_EXE=$<TARGET_FILE:LogSift>;LOGSIFT_WRAPPER=${WINE_DRIVER};LOGSIFT_WIN_HELPERS=$<TARGET_FILE_DIR:run_raw>")
add_test(NAME wine_e2e COMMAND ${LOGSIFT_HOST_BUILD}/logsift_e2e_tests)
set_tests_properties(wine_e2e PROPERTIES ENVIRONMENT "${LOGSIFT_WINE_ENV}")
LogSiftWineTests(default unit_tests wine_e2e)
foreach(locale default de ja)
  set(test wine_windows)
  if(NOT locale STREQUAL "default")
    set(test wine_windows_${locale})
  endif()
  add_test(NAME ${test} COMMAND ${LOGSIFT_HOST_BUILD}/logsift_windows_tests)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${LOGSIFT_WINE_ENV}" TIMEOUT 300)
  LogSiftWineTests(${locale} ${test})
endforeach()
set_tests_properties(unit_tests wine_e2e PROPERTIES TIMEOUT 300)
# What Explorer's Properties show of the exe: the usage text's version.
add_test(NAME version_resource COMMAND ${WINE_DRIVER} $<TARGET_FILE:version_info> $<TARGET_FILE:LogSift>
         ${PROJECT_VERSION})
LogSiftWineTests(default version_resource)
