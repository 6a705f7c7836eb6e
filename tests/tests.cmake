# The unit tests (one binary, beside the files they test) and the end-to-end tests, which run
# the built LogSift as a process on fixture logs.
include(GoogleTest)  # gtest_discover_tests; GoogleTest itself comes from cmake/gtest.cmake

add_executable(logsift_tests
  app/command_line_test.cc
  app/run_test.cc
  app/scan_marks_test.cc
  app/scan_test.cc
  log/error_condenser_test.cc
  log/layout_test.cc
  log/line_reader_test.cc
  log/summary_counts_test.cc
  report/output_test.cc
  report/stamp_test.cc
  report/summary_line_test.cc
  text/byte_search_test.cc
  text/text_test.cc
  text/utf16_ascii_test.cc
  text/utf8_test.cc
  tests/fake_platform.cc
  tests/fake_run.cc
  tests/text_forms.cc)
target_link_libraries(logsift_tests PRIVATE logsift_core GTest::gtest_main)
if(WIN32)
  # The Windows layer's own helpers, tested in the Windows builds under Wine.
  target_sources(logsift_tests PRIVATE platform/platform_win32.cc platform/platform_win32_test.cc)
else()
  target_sources(logsift_tests PRIVATE platform/platform_posix.cc platform/platform_posix_test.cc)
endif()
# Each test has a time limit, so that one that would hang fails instead of stalling the run.
if(NOT CMAKE_CROSSCOMPILING)
  gtest_discover_tests(logsift_tests PROPERTIES TIMEOUT 300)
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
  # Run through the emulator (Wine for the Windows builds, qemu-i386 for i686 Linux) as one test.
  add_test(NAME unit_tests COMMAND logsift_tests)
  set_tests_properties(unit_tests PROPERTIES TIMEOUT 900)
endif()

# The end-to-end binaries start processes the POSIX way, so the Windows build runs them from the
# host build against LogSift.exe (cmake/windows.cmake).
if(WIN32)
  return()
endif()

add_executable(logsift_e2e_tests tests/e2e_test.cc tests/e2e_faults_test.cc tests/e2e_hostile_test.cc
  tests/e2e_languages_test.cc tests/e2e_large_log_test.cc tests/process.cc tests/text_forms.cc)
target_include_directories(logsift_e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(logsift_e2e_tests PRIVATE GTest::gtest_main)
target_compile_definitions(logsift_e2e_tests PRIVATE
  LOGSIFT_EXE="$<TARGET_FILE:LogSift>"
  LOGSIFT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(logsift_e2e_tests LogSift)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  # The test binary runs under the emulator, and so does every LogSift it starts.
  gtest_discover_tests(logsift_e2e_tests
    PROPERTIES ENVIRONMENT "LOGSIFT_WRAPPER=${CMAKE_CROSSCOMPILING_EMULATOR}" TIMEOUT 900)
else()
  gtest_discover_tests(logsift_e2e_tests PROPERTIES TIMEOUT 900)
endif()

if(CMAKE_CROSSCOMPILING)
  return()
endif()

# Windows-only cases, for LogSift.exe under Wine: built here, run by both Windows builds.
add_executable(logsift_windows_tests tests/windows_test.cc tests/process.cc)
target_include_directories(logsift_windows_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(logsift_windows_tests PRIVATE GTest::gtest_main)
target_compile_definitions(logsift_windows_tests PRIVATE LOGSIFT_EXE="$<TARGET_FILE:LogSift>")
