<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="18">
<_this class_id="0" tracking_level="0" version="0">
	<passes_count>1</passes_count>
	<pass class_id="1" tracking_level="0" version="0">
		<Base class_id="2" tracking_level="0" version="0"></Base>
		<m_shader_states class_id="3" tracking_level="0" version="0">
			<count>6</count>
			<item_version>0</item_version>
			<item class_id="4" tracking_level="0" version="0">
				<state>scissor_test_enable</state>
				<value>true</value>
			</item>
			<item>
				<state>alpha_blend_enable</state>
				<value>true</value>
			</item>
			<item>
				<state>source_blend</state>
				<value>blend_source_alpha</value>
			</item>
			<item>
				<state>destination_blend</state>
				<value>blend_inverse_source_alpha</value>
			</item>
			<item>
				<state>cull_mode</state>
				<value>cull_mode_none</value>
			</item>
			<item>
				<state>z_enable</state>
				<value>false</value>
			</item>
		</m_shader_states>
		<shaders>2</shaders>
		<shader class_id="5" tracking_level="0" version="0">
			<shader_id class_id="6" tracking_level="0" version="0">
				<m_name>transform_2d.vsh</m_name>
				<m_type class_id="7" tracking_level="0" version="0">
					<m_name>rt_vertex_shader</m_name>
				</m_type>
			</shader_id>
			<m_effect_semantics class_id="8" tracking_level="0" version="0">
				<count>2</count>
				<item_version>0</item_version>
				<item class_id="9" tracking_level="0" version="0">
					<m_constatnt_index>0</m_constatnt_index>
					<semantic_id>
						<m_name>wts</m_name>
					</semantic_id>
					<semantic class_id="10" tracking_level="0" version="0"></semantic>
				</item>
				<item>
					<m_constatnt_index>4</m_constatnt_index>
					<semantic_id>
						<m_name>ivds</m_name>
					</semantic_id>
					<semantic></semantic>
				</item>
			</m_effect_semantics>
		</shader>
		<shader>
			<shader_id>
				<m_name>modulate_add.psh</m_name>
				<m_type>
					<m_name>rt_pixel_shader</m_name>
				</m_type>
			</shader_id>
			<m_effect_semantics>
				<count>1</count>
				<item_version>0</item_version>
				<item>
					<m_constatnt_index>0</m_constatnt_index>
					<semantic_id>
						<m_name>ms</m_name>
					</semantic_id>
					<semantic></semantic>
				</item>
			</m_effect_semantics>
		</shader>
		<samplers>1</samplers>
		<sampler class_id="11" tracking_level="0" version="0">
			<m_states class_id="12" tracking_level="0" version="0">
				<count>5</count>
				<item_version>0</item_version>
				<item class_id="13" tracking_level="0" version="0">
					<state>adderss_u</state>
					<value>address_clamp</value>
				</item>
				<item>
					<state>adderss_v</state>
					<value>address_clamp</value>
				</item>
				<item>
					<state>mag_filter</state>
					<value>filter_linear</value>
				</item>
				<item>
					<state>min_filter</state>
					<value>filter_linear</value>
				</item>
				<item>
					<state>mip_filter</state>
					<value>filter_none</value>
				</item>
			</m_states>
			<m_channel>0</m_channel>
			<m_sampler_index>0</m_sampler_index>
		</sampler>
		<id_name>ui</id_name>
	</pass>
</_this>
</boost_serialization>

