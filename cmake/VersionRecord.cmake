include_guard(GLOBAL)

# tolvana_add_version_record(<target> [MAJOR n] [MINOR n] [RELEASE n] [BUILD n]
#                            [DESCRIPTION text] [PRODUCT text])
# Embeds the version record (an ELF note in section .note.tolvana.version) into <target>.
# Numbers default to the project version, texts to "tolvana_windows"; the same numbers are
# written as file and product version.
function(tolvana_add_version_record target)
  cmake_parse_arguments(PARSE_ARGV 1 TVR "" "MAJOR;MINOR;RELEASE;BUILD;DESCRIPTION;PRODUCT" "")
  if(TVR_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tolvana_add_version_record: unknown arguments ${TVR_UNPARSED_ARGUMENTS}")
  endif()

  set(defaults_MAJOR "${PROJECT_VERSION_MAJOR}")
  set(defaults_MINOR "${PROJECT_VERSION_MINOR}")
  set(defaults_RELEASE "${PROJECT_VERSION_PATCH}")
  set(defaults_BUILD "${PROJECT_VERSION_TWEAK}")
  foreach(part MAJOR MINOR RELEASE BUILD)
    if(NOT DEFINED TVR_${part})
      set(TVR_${part} "${defaults_${part}}")
    endif()
    if(TVR_${part} STREQUAL "")
      set(TVR_${part} 0)
    endif()
    if(NOT TVR_${part} MATCHES "^[0-9]+$" OR TVR_${part} GREATER 65535)
      message(FATAL_ERROR
        "tolvana_add_version_record: ${part} must be 0 to 65535, got '${TVR_${part}}'")
    endif()
    # Leading zeros would make an octal literal.
    math(EXPR TVR_${part} "${TVR_${part}}")
  endforeach()

  foreach(text DESCRIPTION PRODUCT)
    if(NOT DEFINED TVR_${text})
      set(TVR_${text} "tolvana_windows")
    endif()
    string(REPLACE "\\" "\\\\" TVR_${text} "${TVR_${text}}")
    string(REPLACE "\"" "\\\"" TVR_${text} "${TVR_${text}}")
  endforeach()

  set(record_dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/app/versionrecord")
  cmake_path(NORMAL_PATH record_dir)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_versionrecord.cpp")
  configure_file("${record_dir}/versionrecord.cpp.in" "${generated}" @ONLY)
  target_sources(${target} PRIVATE "${generated}")
  set_source_files_properties("${generated}" TARGET_DIRECTORY ${target}
    PROPERTIES INCLUDE_DIRECTORIES "${record_dir}" SKIP_AUTOGEN ON)
endfunction()

# tolvana_add_program_version(<target> [DESCRIPTION text])
# Embeds TOLVANA_VERSION, the version of this build, into one of the installed programs.
function(tolvana_add_program_version target)
  cmake_parse_arguments(PARSE_ARGV 1 TAPV "" "DESCRIPTION" "")
  if(NOT DEFINED TAPV_DESCRIPTION)
    set(TAPV_DESCRIPTION "${target}")
  endif()
  string(REPLACE "." ";" parts "${TOLVANA_VERSION}")
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 release)
  list(GET parts 3 build)
  tolvana_add_version_record(${target} MAJOR ${major} MINOR ${minor} RELEASE ${release}
    BUILD ${build} DESCRIPTION "${TAPV_DESCRIPTION}" PRODUCT "tolvana_windows")
endfunction()
