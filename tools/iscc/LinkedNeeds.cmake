# Runs at build time: asks Debian's dpkg-shlibdeps which library packages, at which least
# versions, the built files link, and writes them as C++ source into the installer compiler,
# so that publishing on another computer needs no dpkg-dev.
#   cmake -DOUTPUT=<file.cpp> -DEVERY_SAVER=<files> -DSCENE3D=<files> -DFLASH=<files>
#         -DINSTALLER=<files> -P LinkedNeeds.cmake        (files separated by "|")

find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps (Debian package dpkg-dev) is needed to build the installer compiler")
endif()

# dpkg-shlibdeps reads the package's name from debian/control in its working folder.
get_filename_component(work "${OUTPUT}" DIRECTORY)
set(work "${work}/linked-needs-work")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "Source: lumarq-saver\n\nPackage: lumarq-saver\nArchitecture: any\n")

function(linked_depends files_text result)
  string(REPLACE "|" ";" files "${files_text}")
  set(arguments)
  foreach(file IN LISTS files)
    list(APPEND arguments "-e${file}")
  endforeach()
  execute_process(
    COMMAND "${DPKG_SHLIBDEPS}" -O ${arguments}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed on ${files}:\n${errors}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" line "${output}")
  set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

linked_depends("${EVERY_SAVER}" every_saver)
linked_depends("${SCENE3D}" scene3d)
linked_depends("${FLASH}" flash)
linked_depends("${INSTALLER}" installer)

file(WRITE "${OUTPUT}.new" "// Written by the build (LinkedNeeds.cmake) from what dpkg-shlibdeps read in the built files.
#include \"LinkedNeedsOfThisBuild.h\"

setup::LinkedNeeds linkedNeedsOfThisBuild()
{
    return {
        QStringLiteral(\"${every_saver}\"),
        QStringLiteral(\"${scene3d}\"),
        QStringLiteral(\"${flash}\"),
        QStringLiteral(\"${installer}\"),
    };
}
")
# Unchanged needs leave the source as it is, so that nothing recompiles.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
