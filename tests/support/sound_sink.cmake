# orvane_sound_sink(Suite.Name ...): gives each named win32 test its own ALSA file sink, so that
# listening tests can run in parallel. For each test this writes an ALSA configuration that sends
# the default device to a raw file, and hands the test two variables through ctest:
#   ALSA_CONFIG_PATH   the configuration (read by Wine's ALSA driver)
#   ORVANE_SOUND_SINK  the raw file it fills (tests/support/sound_sink_win32.h reads it)
# The tests are found by gtest discovery at ctest time, so their properties are set by a script
# that ctest reads after the discovered tests. ctest ignores a name that discovery did not produce;
# the test that was meant then finds no sink and fails (tests/support/sound_sink_win32.h).
function(orvane_sound_sink)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/sound-sinks)
  # A script per call, named after its first test, so that a folder may call this more than once.
  list(GET ARGN 0 first)
  string(MAKE_C_IDENTIFIER "${first}" first)
  set(script ${dir}/sound_sinks_${first}.cmake)
  set(text "")
  foreach(test IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "${test}" id)
    set(config ${dir}/${id}.conf)
    set(raw ${dir}/${id}.raw)
    file(WRITE ${config}
      "pcm.!default { type file; slave.pcm { type null } file \"${raw}\" format \"raw\" }\n")
    string(APPEND text
      "set_tests_properties(\"win32.${test}\" PROPERTIES ENVIRONMENT_MODIFICATION\n"
      "  \"ALSA_CONFIG_PATH=set:${config};ORVANE_SOUND_SINK=set:${raw}\")\n")
  endforeach()
  file(WRITE ${script} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# orvane_no_sound_device(Suite.Name ...): runs each named win32 test on a system without a sound
# device. Its ALSA configuration names a sound card that does not exist as the default device, so
# Wine's ALSA driver finds nothing to open and DirectSound has no device, as on a machine without
# sound hardware. The test reads ORVANE_NO_SOUND_DEVICE to know it was meant to run so.
function(orvane_no_sound_device)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/sound-sinks)
  set(config ${dir}/no_device.conf)
  file(WRITE ${config} "pcm.!default { type hw; card 99 }\nctl.!default { type hw; card 99 }\n")
  set(text "")
  foreach(test IN LISTS ARGN)
    string(APPEND text
      "set_tests_properties(\"win32.${test}\" PROPERTIES ENVIRONMENT_MODIFICATION\n"
      "  \"ALSA_CONFIG_PATH=set:${config};ORVANE_NO_SOUND_DEVICE=set:1\")\n")
  endforeach()
  set(script ${dir}/no_sound_device.cmake)
  file(WRITE ${script} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
