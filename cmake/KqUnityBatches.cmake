# Compiles the sources in batches (a unity build) through batch files of our
# own. CMake's batches include every source by its absolute path, so a clone in
# another folder compiles different text and misses the compiler cache. Ours
# include each source by its path in the source tree, found through a search
# path of last resort; with CCACHE_BASEDIR at the source root, two clones
# compile the same text with the same flags.
#
# Targets are chosen and shaped as CMake's own batching would: every target
# whose UNITY_BUILD property is on (CMAKE_UNITY_BUILD), batches of
# UNITY_BUILD_BATCH_SIZE sources in the target's order (0: one batch), and
# sources marked SKIP_UNITY_BUILD_INCLUSION compiled alone.

function(kq_unity_batches_for_target target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT sources)
    return()
  endif()
  if(NOT batch_size AND NOT batch_size EQUAL 0)
    set(batch_size 8)
  endif()

  set(batched "")
  foreach(source IN LISTS sources)
    # Object libraries' objects and other generator expressions are not sources to batch.
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_source_file_property(skip ${path} DIRECTORY ${source_dir} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(header_only ${path} DIRECTORY ${source_dir} HEADER_FILE_ONLY)
    # A source shared by targets of one folder is marked once, by the first.
    get_source_file_property(batched_before ${path} DIRECTORY ${source_dir} KQ_UNITY_BATCHED)
    if(NOT skip AND (NOT header_only OR batched_before))
      list(APPEND batched ${path})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count EQUAL 0)
    set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    return()
  endif()

  set(batch_dir ${binary_dir}/kq_unity/${target})
  set(batch_files "")
  set(index 0)
  set(in_batch 0)
  set(done 0)
  set(text "")
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
    if(relative MATCHES "^\\.\\./")
      set(relative ${path})
    endif()
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    math(EXPR done "${done} + 1")
    if((NOT batch_size EQUAL 0 AND in_batch EQUAL batch_size) OR done EQUAL count)
      set(file ${batch_dir}/batch_${index}.cpp)
      # Rewritten only when the text changes, so a re-configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
      list(APPEND batch_files ${file})
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(text "")
    endif()
  endforeach()

  # Batches left over from a larger count would only confuse a reader of the folder.
  file(GLOB old_files ${batch_dir}/batch_*.cpp)
  foreach(old IN LISTS old_files)
    if(NOT old IN_LIST batch_files)
      file(REMOVE ${old})
    endif()
  endforeach()

  set_source_files_properties(${batched} DIRECTORY ${source_dir} PROPERTIES
    HEADER_FILE_ONLY ON KQ_UNITY_BATCHED ON)
  target_sources(${target} PRIVATE ${batch_files})
  # Searched after every other folder, so it finds only the batched sources.
  target_compile_options(${target} PRIVATE "SHELL:-idirafter \"${CMAKE_SOURCE_DIR}\"")
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
endfunction()

function(kq_unity_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kq_unity_targets_in(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once, after every target is defined.
function(kq_unity_batches)
  kq_unity_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity AND NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      kq_unity_batches_for_target(${target})
    endif()
  endforeach()
endfunction()
