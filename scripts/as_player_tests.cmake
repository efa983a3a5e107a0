# Read by CTest as it starts (a test include file of CMakeLists.txt): each
# save test is registered once more as asplayer.<suite>.<test>, run through
# scripts/as_player.sh (as the user sitrel-player when CTest runs as root),
# each in its own process, beside the setup and cleanup of that run. The
# programs' tests are listed afresh at every start, so a test added later to
# one of the chosen suites, or a suite added to tests/platform/saves, is run
# with no edit here.
#
# Set before this file is read:
#   ASPLAYER_SCRIPT     scripts/as_player.sh
#   ASPLAYER_RECORD     the record of the folder of copies (in the build)
#   ASPLAYER_SAVES      tests/platform/saves, whose suites are all chosen
#   ASPLAYER_SELECTION  entries "<program>|<gtest filter>"; "<saves>" in a
#                       filter stands for the suites of ASPLAYER_SAVES
#   ASPLAYER_WORKDIR    the build folder

set(saves)
file(GLOB save_sources "${ASPLAYER_SAVES}/*.cpp")
foreach(source IN LISTS save_sources)
  file(STRINGS "${source}" heads REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+,")
  foreach(head IN LISTS heads)
    string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${head}")
    list(APPEND saves "${suite}.*")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES saves)
list(JOIN saves ":" saves)

set(programs)
foreach(entry IN LISTS ASPLAYER_SELECTION)
  string(REGEX REPLACE "\\|.*" "" program "${entry}")
  list(APPEND programs "${program}")
endforeach()
add_test(asplayer.setup bash "${ASPLAYER_SCRIPT}" setup "${ASPLAYER_RECORD}" ${programs})
set_tests_properties(asplayer.setup PROPERTIES FIXTURES_SETUP sitrel_asplayer TIMEOUT 300)
add_test(asplayer.cleanup bash "${ASPLAYER_SCRIPT}" cleanup "${ASPLAYER_RECORD}")
set_tests_properties(asplayer.cleanup PROPERTIES FIXTURES_CLEANUP sitrel_asplayer)

foreach(entry IN LISTS ASPLAYER_SELECTION)
  string(REGEX REPLACE "\\|.*" "" program "${entry}")
  string(REGEX REPLACE "^[^|]*\\|" "" filter "${entry}")
  string(REPLACE "<saves>" "${saves}" filter "${filter}")
  get_filename_component(name "${program}" NAME)
  if(NOT EXISTS "${program}")
    add_test(asplayer.${name}_NOT_BUILT ${name}_NOT_BUILT)
    continue()
  endif()
  execute_process(
    COMMAND "${program}" --gtest_list_tests "--gtest_filter=${filter}"
    WORKING_DIRECTORY "${ASPLAYER_WORKDIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result)
  # The programs' own warnings while they list (Qt's about its runtime
  # folder) are no business of every CTest start: shown only on a failure.
  if(NOT result EQUAL 0)
    message(WARNING "${program} --gtest_list_tests failed (${result}): ${listing_errors}")
    add_test(asplayer.${name}_NOT_LISTED ${name}_NOT_LISTED)
    continue()
  endif()
  # "Suite." (or "Prefix/Suite.  # TypeParam = ...") heads its tests, each
  # on an indented line ("  Test", or "  Test/0  # GetParam() = ...").
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  set(suite "")
  foreach(line IN LISTS listing)
    string(REGEX REPLACE " *#.*" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
      set(test "${suite}.${CMAKE_MATCH_1}")
      add_test("asplayer.${test}" bash "${ASPLAYER_SCRIPT}" run "${ASPLAYER_RECORD}" "${program}"
               "--gtest_filter=${test}")
      set_tests_properties("asplayer.${test}" PROPERTIES
        FIXTURES_REQUIRED sitrel_asplayer
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TIMEOUT 300
        WORKING_DIRECTORY "${ASPLAYER_WORKDIR}"
        SKIP_RETURN_CODE 77
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
  endforeach()
endforeach()
