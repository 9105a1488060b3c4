# Run by `cmake --install` (and by cpack): writes the files that name this install's own folders,
# under the prefix it is made with, and installs them. The variables come from the install(CODE)
# before it in dist/CMakeLists.txt.
foreach(v BINDIR DATADIR MANDIR DOCDIR)
  if(IS_ABSOLUTE "${L3_${v}}")
    set(FULL_${v} "${L3_${v}}")
  else()
    set(FULL_${v} "${CMAKE_INSTALL_PREFIX}/${L3_${v}}")
  endif()
endforeach()
# A folder of this install's own: installs from one build may run side by side.
string(RANDOM LENGTH 12 run)
set(L3_OUT "${L3_OUT}/${run}")
file(MAKE_DIRECTORY "${L3_OUT}")

configure_file("${L3_SOURCE}/${L3_APP_ID}.desktop" "${L3_OUT}/${L3_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${FULL_DATADIR}/applications" TYPE FILE FILES "${L3_OUT}/${L3_APP_ID}.desktop")

# Compressed as Debian wants them: the most, and without a time or name in the header, so that
# the same sources make the same package.
function(install_gzipped from to_dir name)
  file(REMOVE "${L3_OUT}/${name}.gz")
  execute_process(COMMAND gzip -9nc "${from}" OUTPUT_FILE "${L3_OUT}/${name}.gz" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${from}")
  endif()
  file(INSTALL DESTINATION "${to_dir}" TYPE FILE FILES "${L3_OUT}/${name}.gz")
endfunction()

configure_file("${L3_SOURCE}/luminacle3.6" "${L3_OUT}/luminacle3.6" @ONLY)
install_gzipped("${L3_OUT}/luminacle3.6" "${FULL_MANDIR}/man6" luminacle3.6)
install_gzipped("${L3_SOURCE}/changelog" "${FULL_DOCDIR}" changelog.Debian)

# A stripped install (`cmake --install --strip`, a package) leaves out the compiler's notes too,
# and keeps the program's debug symbols apart, beside the built program, for a -dbgsym package.
if(CMAKE_INSTALL_DO_STRIP AND L3_OBJCOPY)
  set(installed "$ENV{DESTDIR}${FULL_BINDIR}/luminacle3")
  execute_process(COMMAND "${L3_OBJCOPY}" --remove-section=.comment "${installed}" RESULT_VARIABLE rc)
  execute_process(COMMAND "${L3_OBJCOPY}" --only-keep-debug --compress-debug-sections "${L3_PROGRAM}"
                          "${L3_PROGRAM}.debug" RESULT_VARIABLE rc2)
  if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
    message(FATAL_ERROR "objcopy could not keep the debug symbols of ${L3_PROGRAM} apart")
  endif()
endif()

file(REMOVE_RECURSE "${L3_OUT}")
