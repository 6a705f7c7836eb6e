# Tests of the Windows build under Wine share one throwaway prefix per Wine locale per test run:
# a setup test boots it in the build tree, a cleanup test stops its wineserver and removes it.
set(WINE_DRIVER ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run_wine.sh)

# A prefix named name whose Wine runs in the Unix locale given (Wine takes its Windows locale,
# and with it the ANSI and OEM code pages, from there).
function(LogSiftWinePrefix name locale)
  set(dir ${CMAKE_BINARY_DIR}/wineprefix-${name})
  add_test(NAME wine_prefix_boot_${name} COMMAND ${WINE_DRIVER} --boot ${dir})
  add_test(NAME wine_prefix_drop_${name} COMMAND ${WINE_DRIVER} --drop ${dir})
  set_tests_properties(wine_prefix_boot_${name} wine_prefix_drop_${name} PROPERTIES
    ENVIRONMENT LOGSIFT_WINE_LOCALE=${locale})
  set_tests_properties(wine_prefix_boot_${name} PROPERTIES FIXTURES_SETUP wine_prefix_${name})
  set_tests_properties(wine_prefix_drop_${name} PROPERTIES FIXTURES_CLEANUP wine_prefix_${name})
  set(WINE_PREFIX_${name} ${dir} PARENT_SCOPE)
  set(WINE_LOCALE_${name} ${locale} PARENT_SCOPE)
endfunction()

# Gives the named tests the prefix name and its locale; a test without one boots a prefix of its own.
function(LogSiftWineTests name)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix_${name})
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT
    WINEPREFIX=${WINE_PREFIX_${name}} LOGSIFT_WINE_LOCALE=${WINE_LOCALE_${name}})
endfunction()
