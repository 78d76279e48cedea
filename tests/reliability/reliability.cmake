# The kill test (with its save loop) and the soak. Their long forms are scripts/kill-test.sh
# and scripts/soak.sh; under ctest they run their short forms.
add_executable(save_loop_driver tests/reliability/save_loop_driver.cpp)
target_include_directories(save_loop_driver PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(save_loop_driver PRIVATE game engine_testing)

file(GLOB RELIABILITY_TEST_SOURCES CONFIGURE_DEPENDS tests/reliability/*_test.cpp)
add_executable(reliability_tests ${RELIABILITY_TEST_SOURCES})
target_include_directories(reliability_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(reliability_tests PRIVATE content engine_testing GTest::gtest GTest::gtest_main)
add_dependencies(reliability_tests save_loop_driver)
target_compile_definitions(reliability_tests PRIVATE JG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  JG_BINARY_DIR="${CMAKE_BINARY_DIR}")
gtest_discover_tests(reliability_tests DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=dummy TIMEOUT 900)
